/*
 * Serves HTTPS on a loopback port for tests using asio and OpenSSL. One thread runs the io_context
 * that accepts connections, and each accepted socket is served on its own thread. That thread does
 * the TLS handshake, reads one request head, picks a route by path and writes a response shaped by
 * the TestResponse fields. Routes, recorded requests and the connection threads share one mutex.
 * The destructor closes the acceptor on the io thread, joins that thread, then joins every
 * connection thread.
 */
#include "test_https_server.h"

#include <asio.hpp>
#include <asio/ssl.hpp>

#include <algorithm>
#include <sstream>
#include <string_view>

#include "fixtures.h"

namespace desktop::updater::testing {

using asio::ip::tcp;

namespace {

// ALPN callback: it picks h2, then http/1.1, from the names the client offered. When neither is
// offered it returns NOACK, so the handshake continues without ALPN.
int choose_http2_if_offered(SSL*, const unsigned char** chosen, unsigned char* chosen_length, const unsigned char* offered,
                            unsigned int offered_length, void*) {
  // Entries use the ALPN wire form, a length byte and then the name, so wanted[0] + 1 is the whole
  // entry: 3 bytes for h2, 9 for http/1.1.
  static const unsigned char kHttp2[] = {2, 'h', '2'};
  static const unsigned char kHttp11[] = {8, 'h', 't', 't', 'p', '/', '1', '.', '1'};
  for (const unsigned char* wanted : {kHttp2, kHttp11}) {
    auto* choice = const_cast<unsigned char**>(chosen);
    // OPENSSL_NPN_NEGOTIATED means the wanted name was among the offered ones; otherwise the next
    // preference is tried.
    if (SSL_select_next_proto(choice, chosen_length, wanted, wanted[0] + 1u, offered, offered_length) ==
        OPENSSL_NPN_NEGOTIATED) {
      return SSL_TLSEXT_ERR_OK;
    }
  }
  return SSL_TLSEXT_ERR_NOACK;
}

// One chunk of a chunked body: its size in hexadecimal, then its bytes; the last chunk is empty. A
// cut chunk announces a byte more than it carries, and lacks its end.
std::string chunk(std::string_view bytes, bool cut = false) {
  std::ostringstream framed;
  // "abc" gives "3\r\nabc\r\n". Cut, it gives "4\r\nabc", so the reader waits for a byte and a
  // line end that never arrive.
  framed << std::hex << bytes.size() + (cut ? 1 : 0) << "\r\n" << bytes << (cut ? "" : "\r\n");
  return framed.str();
}

}  // namespace

struct TestHttpsServer::Impl {
  asio::io_context io;
  asio::ssl::context tls{asio::ssl::context::tls_server};
  tcp::acceptor acceptor{io};
  unsigned short port = 0;
  std::thread accept_thread;

  mutable std::mutex mutex;
  // Fixed answers are shared, not copied per request (benchmarks serve large bodies).
  std::map<std::string, std::function<std::shared_ptr<const TestResponse>(const TestRequest&)>> routes;
  std::vector<TestRequest> requests;
  std::vector<std::thread> connections;

  void accept_next() {
    // Each accepted socket moves to a new thread and the next accept is queued. Once the acceptor
    // is closed the handler gets an error and queues nothing, so io.run returns.
    acceptor.async_accept([this](std::error_code error, tcp::socket socket) {
      if (error) return;
      std::lock_guard lock(mutex);
      connections.emplace_back([this, s = std::move(socket)]() mutable { serve(std::move(s)); });
      accept_next();
    });
  }

  std::shared_ptr<const TestResponse> answer(const TestRequest& request) {
    std::function<std::shared_ptr<const TestResponse>(const TestRequest&)> route;
    {
      std::lock_guard lock(mutex);
      requests.push_back(request);
      // Routes match the path without its query, so "/manifest?x=1" uses the "/manifest" route.
      auto path = request.target.substr(0, request.target.find('?'));
      auto found = routes.find(path);
      if (found != routes.end()) route = found->second;
    }
    // Unrouted requests are recorded as well, and they get a 404.
    if (!route) return std::make_shared<TestResponse>(TestResponse{.status = 404, .reason = "Not Found", .body = "no route"});
    return route(request);
  }

  void serve(tcp::socket socket) {
    std::error_code error;
    asio::ssl::stream<tcp::socket> stream(std::move(socket), tls);
    // A failed handshake, for example a client refusing the certificate, ends the connection with
    // no answer.
    stream.handshake(asio::ssl::stream_base::server, error);
    if (error) return;
    asio::streambuf incoming;
    asio::read_until(stream, incoming, "\r\n\r\n", error);
    if (error) return;
    // The head runs to the blank line, but may also include bytes the stream read past it.
    std::string head(asio::buffers_begin(incoming.data()), asio::buffers_end(incoming.data()));
    // The shared_ptr keeps a fixed answer alive while it is written, even if its route is replaced
    // meanwhile.
    auto answered = answer(read_request(head));
    const TestResponse& response = *answered;

    std::string status = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
    for (const auto& [name, value] : response.headers) status += name + ": " + value + "\r\n";
    // Chunked encoding takes precedence over Content-Length. With neither, the body ends only when
    // the connection is shut down.
    if (response.chunked) {
      status += "Transfer-Encoding: chunked\r\n";
    } else if (response.send_content_length) {
      // announced_length may differ from the body, for example announcing 100 bytes while sending
      // 60.
      status += "Content-Length: " + std::to_string(response.announced_length.value_or(response.body.size())) + "\r\n";
    }
    // Without keep_alive the head says Connection: close. Either way the stream is shut down after
    // this one response.
    status += response.keep_alive ? "\r\n" : "Connection: close\r\n\r\n";
    if (response.head_gap.count() == 0) {
      asio::write(stream, asio::buffer(status), error);
    } else {
      // A nonzero head_gap sends the head one byte at a time with that pause between bytes.
      for (std::size_t at = 0; !error && at < status.size(); ++at) {
        if (at > 0) std::this_thread::sleep_for(response.head_gap);
        asio::write(stream, asio::buffer(&status[at], 1), error);
      }
    }
    // part_size 0 sends the body in one piece. The max with 1 keeps the step nonzero even for an
    // empty body.
    std::size_t part = response.part_size ? response.part_size : std::max<std::size_t>(response.body.size(), 1);
    for (std::size_t at = 0; !error && at < response.body.size(); at += part) {
      // part_gap comes between parts, never before the first one.
      if (at > 0) std::this_thread::sleep_for(response.part_gap);
      std::string_view piece(response.body.data() + at, std::min(part, response.body.size() - at));
      if (response.chunked) {
        // Only the last piece is cut, so earlier chunks stay well formed.
        const bool cut = response.cut_within_chunk && at + piece.size() == response.body.size();
        asio::write(stream, asio::buffer(chunk(piece, cut)), error);
      } else {
        asio::write(stream, asio::buffer(piece.data(), piece.size()), error);
      }
    }
    // chunk("") gives "0\r\n\r\n", the end of a chunked body. It is left out when the body is cut,
    // so the body never completes.
    if (response.chunked && !response.cut_within_chunk) asio::write(stream, asio::buffer(chunk("")), error);
    stream.shutdown(error);
  }
};

// certificate names a pair in tls/: "<name>.pem" holds the chain and "<name>.key" the private key.
TestHttpsServer::TestHttpsServer(const std::string& certificate) : impl_(std::make_unique<Impl>()) {
  impl_->tls.use_certificate_chain_file(testdata_path("tls/" + certificate + ".pem"));
  impl_->tls.use_private_key_file(testdata_path("tls/" + certificate + ".key"), asio::ssl::context::pem);
  // Like most hosts, it would take HTTP/2 if the client offered it; it answers in HTTP/1.1 only, so a
  // client that offers HTTP/2 fails here.
  SSL_CTX_set_alpn_select_cb(impl_->tls.native_handle(), choose_http2_if_offered, nullptr);
  // Port 0 lets the kernel pick a free loopback port, which is read back below.
  tcp::endpoint loopback(asio::ip::make_address("127.0.0.1"), 0);
  impl_->acceptor.open(loopback.protocol());
  impl_->acceptor.bind(loopback);
  impl_->acceptor.listen();
  impl_->port = impl_->acceptor.local_endpoint().port();
  // The accept is queued before the io thread starts, so run has work and does not return at once.
  impl_->accept_next();
  impl_->accept_thread = std::thread([this] { impl_->io.run(); });
}

TestHttpsServer::~TestHttpsServer() {
  // Posted so the close runs on the io thread, which owns the acceptor. The pending accept then
  // fails, and run returns.
  asio::post(impl_->io, [this] { impl_->acceptor.close(); });
  impl_->accept_thread.join();
  // After accept_thread is joined no handler adds to connections, so it is read here without the
  // lock.
  for (auto& connection : impl_->connections) connection.join();
}

unsigned short TestHttpsServer::port() const { return impl_->port; }

std::string TestHttpsServer::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port()) + path;
}

void TestHttpsServer::route(const std::string& path, TestResponse response) {
  // The fixed answer is stored once, and every request gets the same shared object.
  auto shared = std::make_shared<const TestResponse>(std::move(response));
  std::lock_guard lock(impl_->mutex);
  impl_->routes[path] = [shared](const TestRequest&) { return shared; };
}

void TestHttpsServer::route(const std::string& path, TestRoute route) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes[path] = [route = std::move(route)](const TestRequest& request) {
    // Computed answers are built per request and wrapped, so both kinds of route return the same
    // type.
    return std::make_shared<const TestResponse>(route(request));
  };
}

std::vector<TestRequest> TestHttpsServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

}  // namespace desktop::updater::testing
