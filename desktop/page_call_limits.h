#pragma once
// The largest page call the shell reads, in UTF-16 code units as the page's strings count them. The
// bridge script refuses the same before it posts (the shell hands these values to it), and the
// shell refuses them again for a message posted to its channel by any other script.
#include <cstdint>

namespace desktop {

inline constexpr std::uint32_t kMaxCommandName = 256;
inline constexpr std::uint32_t kMaxArgumentsText = 16 * 1024 * 1024;
// Arrays and objects inside one another, the argument object itself counting as the first level.
inline constexpr std::uint32_t kMaxArgumentsDepth = 1000;

}  // namespace desktop
