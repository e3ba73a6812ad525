#pragma once
// A host on 127.0.0.1 that takes connections and never says a word: the kernel completes each
// connection into the listening queue, and nothing ever accepts or answers it.
#include <string>

namespace desktop::updater::testing {

class SilentHost {
 public:
  SilentHost();
  ~SilentHost();
  SilentHost(const SilentHost&) = delete;
  SilentHost& operator=(const SilentHost&) = delete;

  /// "https://127.0.0.1:<port>" followed by `path`.
  std::string url(const std::string& path) const;

 private:
  int socket_ = -1;
  unsigned short port_ = 0;
};

}  // namespace desktop::updater::testing
