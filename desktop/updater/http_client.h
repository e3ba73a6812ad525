#pragma once
// HTTPS GET requests on libsoup, the web view's own HTTP library, sent from the calling thread. Only
// HTTPS is spoken, for the first request and every redirect; certificates and host names are always
// verified against the system's authorities (GIO's TLS database); the proxy is the desktop's (GIO's
// proxy resolver: the desktop's proxy setting, the environment as its fallback) unless
// `HttpSettings::proxy` gives one.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop/result.h"

namespace desktop::updater {

using Headers = std::vector<std::pair<std::string, std::string>>;

/// When a transfer that makes no progress gives up, so that it never holds its caller for ever.
struct TransferLimits {
  /// A transfer ends with a failure when its connection (proxy tunnel and TLS handshake included) is
  /// not made within `connect`, when the head of an answer is not received whole within `stall` of
  /// its request, and when the host then sends less than one byte per second over `stall`. The rule
  /// is in transfer_rule.h: `connect` counts from the first attempt to make the connection, which is
  /// given at most three attempts.
  std::chrono::seconds connect{30};
  std::chrono::seconds stall{30};
};

struct HttpSettings {
  std::string user_agent;
  TransferLimits limits;
  /// A PEM file of one more certificate authority to trust beside the system's (used by tests).
  std::optional<std::string> extra_ca_file;
  /// A proxy's URL to go through in place of the desktop's (used by tests).
  std::optional<std::string> proxy;
  long max_redirects = 5;
};

struct HttpStatus {
  long code = 0;
  std::string reason;  // the reason phrase of the status line
  bool ok() const { return code >= 200 && code <= 299; }
  std::string to_string() const;  // "404 Not Found"
};

struct ResponseHead {
  HttpStatus status;
  std::optional<std::uint64_t> content_length;
};

/// Receives the body of a 2xx answer part by part, in order.
using BodySink = std::function<void(std::string_view part, const ResponseHead& head)>;

class HttpClient {
 public:
  explicit HttpClient(HttpSettings settings);

  /// Sends a GET request and waits for its answer; callable from any thread. The body of a 2xx answer goes to `on_body`; any other answer's body is
  /// dropped and the transfer ends early. A body (or announced length) above `max_body` bytes fails,
  /// and so does one that ends before its announced length, and a proxy's refusal of the tunnel.
  Result<ResponseHead> get(const std::string& url, const Headers& headers, const BodySink& on_body,
                           std::uint64_t max_body) const;

 private:
  HttpSettings settings_;
};

/// True when `name` equals the header name, ignoring ASCII letter case.
bool same_header_name(std::string_view a, std::string_view b);

}  // namespace desktop::updater
