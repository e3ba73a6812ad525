#include "http_client.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <array>
#include <exception>
#include <memory>

#include "extra_anchor_database.h"
#include "printed_address.h"
#include "proxy_credentials.h"
#include "transfer_watchdog.h"

namespace desktop::updater {
namespace {

// Each request runs on a main context of its own, pushed as the calling thread's default while the
// request lives: the session and its connections belong to that thread alone, and no timer of
// theirs lands on the window's main loop.
class RequestContext {
 public:
  RequestContext() : context_(g_main_context_new()) { g_main_context_push_thread_default(context_); }
  ~RequestContext() {
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }
  RequestContext(const RequestContext&) = delete;
  RequestContext& operator=(const RequestContext&) = delete;

 private:
  GMainContext* context_;
};

std::string take_message(GError* error) {
  std::string message = error ? error->message : "unknown error";
  g_clear_error(&error);
  return message;
}

constexpr auto kUriFlags = static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS);

// An absolute HTTPS URI, or nothing.
GUri* https_uri(const char* text, GUri* base = nullptr) {
  GUri* uri = base ? g_uri_parse_relative(base, text, kUriFlags, nullptr) : g_uri_parse(text, kUriFlags, nullptr);
  if (uri && (g_strcmp0(g_uri_get_scheme(uri), "https") != 0 || !g_uri_get_host(uri) || !*g_uri_get_host(uri))) {
    g_clear_pointer(&uri, g_uri_unref);
  }
  return uri;
}

std::string certificate_problems(GTlsCertificateFlags flags) {
  static constexpr std::array<std::pair<GTlsCertificateFlags, const char*>, 7> kProblems{{
      {G_TLS_CERTIFICATE_UNKNOWN_CA, "its authority is not trusted"},
      {G_TLS_CERTIFICATE_BAD_IDENTITY, "it does not name this host"},
      {G_TLS_CERTIFICATE_NOT_ACTIVATED, "it is not valid yet"},
      {G_TLS_CERTIFICATE_EXPIRED, "it has expired"},
      {G_TLS_CERTIFICATE_REVOKED, "it has been revoked"},
      {G_TLS_CERTIFICATE_INSECURE, "its algorithm is insecure"},
      {G_TLS_CERTIFICATE_GENERIC_ERROR, "it cannot be verified"},
  }};
  std::string text;
  for (const auto& [flag, problem] : kProblems) {
    if (flags & flag) text += (text.empty() ? " (" : ", ") + std::string(problem);
  }
  return text.empty() ? text : text + ")";
}

constexpr std::size_t kReadSize = 512 * 1024;

// A body that ended early, whether the HTTP library took the closed connection for the body's end or
// said the connection ended too soon (on a kept-alive connection, within a chunk).
Error cut_short(std::uint64_t received, const ResponseHead& head) {
  if (!head.content_length) {
    return Error{"the connection closed after " + std::to_string(received) + " bytes, before the body's end"};
  }
  return Error{"the connection closed after " + std::to_string(received) + " of " +
               std::to_string(*head.content_length) + " bytes"};
}

// Reads a 2xx answer's body into the sink, within the size limit and the watchdog's rule, and to
// the end its head announced: the HTTP library reads a connection closed early as the body's end.
Status read_body(GInputStream* body, const ResponseHead& head, const BodySink& on_body, std::uint64_t max_body,
                 TransferWatchdog& watchdog) {
  auto buffer = std::make_unique<char[]>(kReadSize);
  std::uint64_t received = 0;
  for (;;) {
    GError* error = nullptr;
    gssize read = g_input_stream_read(body, buffer.get(), kReadSize, watchdog.cancellable(), &error);
    if (read < 0 && !watchdog.failure() && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_PARTIAL_INPUT)) {
      g_clear_error(&error);
      return cut_short(received, head);
    }
    if (read < 0) return Error{watchdog.failure().value_or(take_message(error))};
    if (read == 0) break;
    watchdog.received(static_cast<std::uint64_t>(read));
    received += static_cast<std::uint64_t>(read);
    if (received > max_body) {
      return Error{"the response body exceeds the limit of " + std::to_string(max_body) + " bytes"};
    }
    try {
      on_body(std::string_view(buffer.get(), static_cast<std::size_t>(read)), head);
    } catch (const std::exception& e) {
      return Error{std::string("the response body cannot be kept: ") + e.what()};
    }
  }
  if (head.content_length && received < *head.content_length) return cut_short(received, head);
  return success();
}

// A session for one request, made and used on the calling thread.
Result<SoupSession*> make_session(const HttpSettings& settings, GProxyResolver* proxies,
                                  ProxyCredentials& credentials) {
  // No I/O time-out of the library's own (it restarts at each byte): the request's watchdog keeps
  // the one stall rule.
  SoupSession* session = soup_session_new_with_options("user-agent", settings.user_agent.c_str(), "timeout", 0u,
                                                       "proxy-resolver", proxies, nullptr);
  // Bodies arrive as sent: their length is the announced one, and nothing asks for compression.
  soup_session_remove_feature_by_type(session, SOUP_TYPE_CONTENT_DECODER);
  credentials.watch(session);
  if (settings.extra_ca_file) {
    auto database = system_database_with_anchors(*settings.extra_ca_file);
    if (!database) {
      g_object_unref(session);
      return Error{database.error()};
    }
    soup_session_set_tls_database(session, database.value());
    g_object_unref(database.value());
  }
  return session;
}

// Before each TLS handshake the protocols offered to the host are narrowed to HTTP/1.1 (libsoup
// would offer HTTP/2 as well, whose answers carry no reason phrase); the watchdog learns when a
// connection starts and when it is made.
void on_network_event(SoupMessage*, GSocketClientEvent event, GIOStream* connection, gpointer watchdog) {
  static const gchar* const kHttp11[] = {"http/1.1", nullptr};
  switch (event) {
    case G_SOCKET_CLIENT_RESOLVING:
      static_cast<TransferWatchdog*>(watchdog)->connecting();
      break;
    case G_SOCKET_CLIENT_TLS_HANDSHAKING:
      if (G_IS_TLS_CONNECTION(connection)) {
        g_tls_connection_set_advertised_protocols(G_TLS_CONNECTION(connection), kHttp11);
      }
      break;
    case G_SOCKET_CLIENT_COMPLETE:
      static_cast<TransferWatchdog*>(watchdog)->connected();
      break;
    default:
      break;
  }
}

// The proxy as the user configured it, without any credentials: "http://proxy.example:3128".
std::string proxy_name(GProxyAddress* proxy) {
  g_autoptr(GUri) uri = g_uri_parse(g_proxy_address_get_uri(proxy), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return g_proxy_address_get_protocol(proxy);
  g_autofree gchar* name = g_uri_join(G_URI_FLAGS_NONE, g_uri_get_scheme(uri), nullptr, g_uri_get_host(uri),
                                      g_uri_get_port(uri), "", nullptr, nullptr);
  return name;
}

HttpStatus status_of(SoupMessage* message) {
  const char* reason = soup_message_get_reason_phrase(message);
  return {static_cast<long>(soup_message_get_status(message)), reason ? reason : ""};
}

// Only the host, over TLS, answers a request; an answer without the host's certificate is the
// proxy's refusal to open the tunnel to it, or of the credentials in its address.
Status answered_by_host(SoupMessage* message, const ProxyCredentials& credentials) {
  if (soup_message_get_tls_peer_certificate(message)) return success();
  const HttpStatus status = status_of(message);
  GSocketAddress* remote = soup_message_get_remote_address(message);
  if (!G_IS_PROXY_ADDRESS(remote)) return Error{"the answer " + status.to_string() + " did not come over TLS"};
  const char* refused =
      credentials.refused() ? " refused the credentials in its address: " : " refused the tunnel to the host: ";
  return Error{"the proxy " + proxy_name(G_PROXY_ADDRESS(remote)) + refused + status.to_string()};
}

struct Sent {
  SoupMessage* message = nullptr;
  GInputStream* body = nullptr;
  ~Sent() {
    if (body) g_input_stream_close(body, nullptr, nullptr);
    g_clear_object(&body);
    g_clear_object(&message);
  }
};

Status send(SoupSession* session, GUri* uri, const Headers& headers, TransferWatchdog& watchdog,
            const ProxyCredentials& credentials, Sent& sent) {
  sent.message = soup_message_new_from_uri(SOUP_METHOD_GET, uri);
  // Redirects are followed below, HTTPS only; the metrics give the size of the head.
  soup_message_set_flags(sent.message,
                         static_cast<SoupMessageFlags>(SOUP_MESSAGE_NO_REDIRECT | SOUP_MESSAGE_COLLECT_METRICS));
  g_signal_connect(sent.message, "network-event", G_CALLBACK(on_network_event), &watchdog);
  SoupMessageHeaders* request_headers = soup_message_get_request_headers(sent.message);
  for (const auto& [name, value] : headers) soup_message_headers_replace(request_headers, name.c_str(), value.c_str());
  GError* error = nullptr;
  watchdog.requested();
  sent.body = soup_session_send(session, sent.message, watchdog.cancellable(), &error);
  if (!sent.body) {
    if (auto stalled = watchdog.failure()) {
      g_clear_error(&error);
      return Error{*stalled};
    }
    std::string message = take_message(error);
    return Error{message + certificate_problems(soup_message_get_tls_peer_certificate_errors(sent.message))};
  }
  SoupMessageMetrics* metrics = soup_message_get_metrics(sent.message);
  watchdog.head_received(metrics ? soup_message_metrics_get_response_header_bytes_received(metrics) : 0);
  return answered_by_host(sent.message, credentials);
}

}  // namespace

std::string HttpStatus::to_string() const {
  return reason.empty() ? std::to_string(code) : std::to_string(code) + " " + reason;
}

bool same_header_name(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

HttpClient::HttpClient(HttpSettings settings) : settings_(std::move(settings)) {}

Result<ResponseHead> HttpClient::get(const std::string& url, const Headers& headers, const BodySink& on_body,
                                     std::uint64_t max_body) const {
  const auto failed_at = [](const std::string& address) { return "request to " + address + " failed: "; };
  std::string failed = failed_at(printed_address(url));  // after a redirect, the address redirected to
  g_autoptr(GUri) uri = https_uri(url.c_str());
  if (!uri) return Error(failed + "only HTTPS URLs are allowed");

  // The desktop's resolver is made, if this is its first use, before the request's own context is
  // pushed: it follows changes of the proxy setting on the window's main loop for the whole process.
  // A proxy the settings give takes its place.
  g_autoptr(GProxyResolver) given =
      settings_.proxy ? g_simple_proxy_resolver_new(settings_.proxy->c_str(), nullptr) : nullptr;
  GProxyResolver* proxies = given ? given : g_proxy_resolver_get_default();
  RequestContext context;
  // Before the session, which ends first with every handler of its that reaches them.
  TransferWatchdog watchdog(settings_.limits);
  ProxyCredentials credentials;
  auto made = make_session(settings_, proxies, credentials);
  if (!made) return Error(failed + made.error());
  g_autoptr(SoupSession) session = made.value();
  // Whatever connection a failure left behind is closed with the session.
  struct Closer {
    SoupSession* session;
    ~Closer() { soup_session_abort(session); }
  } closer{session};

  for (long redirects = 0;; ++redirects) {
    Sent sent;
    if (Status status = send(session, uri, headers, watchdog, credentials, sent); !status) {
      return Error(failed + status.error());
    }
    const HttpStatus status = status_of(sent.message);
    SoupMessageHeaders* response_headers = soup_message_get_response_headers(sent.message);
    const char* location = soup_message_headers_get_one(response_headers, "Location");
    if (status.code >= 300 && status.code <= 399 && location) {
      if (redirects == settings_.max_redirects) {
        return Error(failed + "more than " + std::to_string(settings_.max_redirects) + " redirects");
      }
      GUri* next = https_uri(location, uri);
      if (!next) {
        return Error(failed + "only HTTPS URLs are allowed, and the answer redirects to " + printed_address(location));
      }
      g_uri_unref(uri);
      uri = next;
      failed = failed_at(printed_address(uri));
      continue;
    }

    ResponseHead head{.status = status};
    // A 204 has no body, whatever length its head announces.
    if (status.code != SOUP_STATUS_NO_CONTENT &&
        soup_message_headers_get_encoding(response_headers) == SOUP_ENCODING_CONTENT_LENGTH) {
      head.content_length = static_cast<std::uint64_t>(soup_message_headers_get_content_length(response_headers));
    }
    if (!head.status.ok()) return head;  // its body is not wanted
    if (head.content_length && *head.content_length > max_body) {
      return Error(failed + "the response announces " + std::to_string(*head.content_length) +
                   " bytes, more than the limit of " + std::to_string(max_body) + " bytes");
    }
    if (Status read = read_body(sent.body, head, on_body, max_body, watchdog); !read) {
      return Error(failed + read.error());
    }
    return head;
  }
}

}  // namespace desktop::updater
