#pragma once
// The application's own origin: a scheme served in-process, on the "localhost" host name.
#include <string_view>

namespace desktop {

inline constexpr std::string_view kAppScheme = "app";
inline constexpr std::string_view kAppOrigin = "app://localhost";

// Whether `address` lies under the application's own origin.
inline bool is_app_origin(std::string_view address) {
  return address == kAppOrigin || (address.starts_with(kAppOrigin) && address.substr(kAppOrigin.size()).starts_with('/'));
}

}  // namespace desktop
