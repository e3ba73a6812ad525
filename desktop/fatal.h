#pragma once
// Start-up failures: one report on the standard error stream, then exit code 101.
#include <string_view>

namespace desktop {

inline constexpr int kStartupFailureExitCode = 101;

[[noreturn]] void exit_with_fatal_error(std::string_view report);

}  // namespace desktop
