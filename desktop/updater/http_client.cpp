#include "http_client.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <memory>
#include <exception>
#include <mutex>

namespace desktop::updater {
namespace {

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
template <class T>
using CurlPtr = std::unique_ptr<T, CurlDeleter>;

void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool is_https(const std::string& url) {
  CurlPtr<CURLU> parsed(curl_url());
  char* scheme = nullptr;
  if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
      curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
    return false;
  }
  bool https = std::string_view(scheme) == "https";
  curl_free(scheme);
  return https;
}

// State of one transfer, shared with libcurl's callbacks.
struct Transfer {
  CURL* curl = nullptr;
  const BodySink* on_body = nullptr;
  std::uint64_t max_body = 0;
  std::uint64_t received = 0;
  ResponseHead head;
  bool head_complete = false;
  std::optional<Error> stopped;  // why a callback ended the transfer
  bool dropped_body = false;       // a non-2xx answer: its body is not wanted
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// Keeps the status line of the latest answer (redirects and interim answers come before the last).
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    t.head = {};
    auto first = line.find(' ');
    auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    t.head.status.reason = second == std::string_view::npos ? "" : std::string(trim(line.substr(second + 1)));
  }
  return size * count;
}

bool complete_head(Transfer& t) {
  if (t.head_complete) return true;
  t.head_complete = true;
  curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &t.head.status.code);
  curl_off_t length = -1;
  curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  if (length >= 0) t.head.content_length = static_cast<std::uint64_t>(length);
  if (!t.head.status.ok()) {
    t.dropped_body = true;
    return false;
  }
  if (t.head.content_length && *t.head.content_length > t.max_body) {
    t.stopped = Error("the response announces " + std::to_string(*t.head.content_length) +
                     " bytes, more than the limit of " + std::to_string(t.max_body) + " bytes");
    return false;
  }
  return true;
}

size_t on_write(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  size_t length = size * count;
  if (!complete_head(t) || t.dropped_body) return 0;
  t.received += length;
  if (t.received > t.max_body) {
    t.stopped = Error("the response body exceeds the limit of " + std::to_string(t.max_body) + " bytes");
    return 0;
  }
  // Nothing may unwind through libcurl's C frames: a failing sink (out of memory) ends the transfer.
  try {
    (*t.on_body)(std::string_view(data, length), t.head);
  } catch (const std::exception& e) {
    t.stopped = Error{std::string("the response body cannot be kept: ") + e.what()};
    return 0;
  }
  return length;
}

// Adds the extra authority to the store OpenSSL already filled with the system's ones.
CURLcode add_extra_ca(CURL*, void* ssl_ctx, void* user) {
  auto* path = static_cast<const std::string*>(user);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_ctx));
  return X509_STORE_load_file(store, path->c_str()) == 1 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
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

HttpClient::HttpClient(HttpSettings settings) : settings_(std::move(settings)) { init_curl_once(); }

Result<ResponseHead> HttpClient::get(const std::string& url, const Headers& headers,
                                     const BodySink& on_body, std::uint64_t max_body) const {
  const std::string failed = "request to " + url + " failed: ";
  if (!is_https(url)) return Error(failed + "only HTTPS URLs are allowed");

  CurlPtr<CURL> curl(curl_easy_init());
  if (!curl) return Error(failed + "the HTTP client could not be created");
  CurlPtr<curl_slist> header_list;
  for (const auto& [name, value] : headers) {
    curl_slist* extended = curl_slist_append(header_list.get(), (name + ": " + value).c_str());
    if (!extended) return Error(failed + "out of memory");
    header_list.release();
    header_list.reset(extended);
  }

  Transfer transfer{.curl = curl.get(), .on_body = &on_body, .max_body = max_body};
  char error_text[CURL_ERROR_SIZE] = "";
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, settings_.max_redirects);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings_.limits.connect.count()));
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings_.limits.stall.count()));
  curl_easy_setopt(c, CURLOPT_BUFFERSIZE, 512L * 1024);
  curl_easy_setopt(c, CURLOPT_USERAGENT, settings_.user_agent.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, header_list.get());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_write);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  if (settings_.extra_ca_file) {
    curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, add_extra_ca);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &*settings_.extra_ca_file);
  }

  CURLcode code = curl_easy_perform(c);
  if (transfer.stopped) return Error(failed + transfer.stopped->description);
  if (code != CURLE_OK && !transfer.dropped_body) {
    return Error(failed + (error_text[0] ? error_text : curl_easy_strerror(code)));
  }
  complete_head(transfer);  // an empty body never reached on_write
  if (transfer.stopped) return Error(failed + transfer.stopped->description);
  return transfer.head;
}

}  // namespace desktop::updater
