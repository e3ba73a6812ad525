#pragma once
// Where a calling page comes from: the application's own origin, or a remote address.
#include <string>

namespace desktop {

struct PageOrigin {
  bool own = false;     // the origin under which the embedded files are served
  std::string address;  // the page's committed address
};

}  // namespace desktop
