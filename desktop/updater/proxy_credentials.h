#pragma once
// A proxy that answers 407 to the credentials of its address is not sent them again. The HTTP
// library would send them for ever: after each 407 its authentication manager authenticates the
// tunnel request again with the address's credentials, whatever became of the last ones; on a kept
// connection it gives up after 20 restarts, but when the proxy closes its connection after its answer
// the request starts over on a new connection, with a new tunnel request whose count of restarts
// starts over too. Once refused, the tunnel request's 407 stands as its answer.
#include <libsoup/soup.h>

namespace desktop::updater {

class RefusedProxyCredentials {
 public:
  /// Watches the tunnel requests of `session`, which sends nothing once this is gone.
  void watch(SoupSession* session);
  /// True once the proxy answered 407 to credentials sent.
  bool refused() const { return refused_; }

 private:
  static void on_queued(SoupSession* session, SoupMessage* message, gpointer self);
  static void on_tunnel_head(SoupMessage* tunnel, gpointer self);

  SoupSessionFeature* authentication_ = nullptr;
  bool refused_ = false;
};

}  // namespace desktop::updater
