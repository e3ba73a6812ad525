#pragma once
// A request as the test servers read it from its head: the request line's method and target, and
// the header lines.
#include <string>
#include <utility>
#include <vector>

namespace desktop::updater::testing {

struct TestRequest {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string header(const std::string& name) const;  // "" when absent
};

/// The request whose head (request line and header lines, each ending in CRLF) is `head`.
TestRequest read_request(const std::string& head);

}  // namespace desktop::updater::testing
