#pragma once
// The credentials of the proxy's address go with the first tunnel request (Basic, as the address gives
// them), and a proxy that answers 407 to them is not sent them again.
//
// Left to itself, the HTTP library sends no credentials until the proxy asks with a 407, and then
// goes wrong: on the connection the proxy keeps it sends its second tunnel request to the proxy's own
// address, so the tunnel leads back to the proxy. And after each 407 to credentials it sends them
// again: on a kept connection up to 20 times, and for ever when the proxy closes its connection after
// its answer (the request starts over on a new connection, with a new tunnel request whose count of
// restarts starts over too). Once refused, the tunnel request's 407 stands as its answer.
#include <libsoup/soup.h>

namespace desktop::updater {

class ProxyCredentials {
 public:
  /// Watches the tunnel requests of `session`, which sends nothing once this is gone.
  void watch(SoupSession* session);
  /// True once the proxy answered 407 to credentials sent.
  bool refused() const { return refused_; }

 private:
  static void on_queued(SoupSession* session, SoupMessage* message, gpointer self);
  static void on_tunnel_starting(SoupMessage* tunnel, gpointer self);
  static void on_tunnel_head(SoupMessage* tunnel, gpointer self);

  SoupSessionFeature* authentication_ = nullptr;
  bool refused_ = false;
};

}  // namespace desktop::updater
