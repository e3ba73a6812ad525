/*
 * Parses a request head into a TestRequest: the method and target come from the first two words of
 * the first line, and each later line that holds a colon becomes one header, which header() looks
 * up by the first name that matches.
 */
#include "test_request.h"

#include <sstream>

#include "desktop/updater/http_client.h"

namespace desktop::updater::testing {

std::string TestRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (same_header_name(key, name)) return value;
  }
  return "";
}

TestRequest read_request(const std::string& head) {
  TestRequest request;
  std::istringstream lines(head);
  std::string line;
  std::getline(lines, line);
  std::istringstream first(line);
  first >> request.method >> request.target;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    auto value = line.substr(colon + 1);
    // Only leading spaces are trimmed; a value made only of spaces becomes empty, because
    // find_first_not_of then yields npos.
    value.erase(0, value.find_first_not_of(' '));
    request.headers.emplace_back(line.substr(0, colon), value);
  }
  return request;
}

}  // namespace desktop::updater::testing
