#pragma once
// Deployment settings fixed when the shell is built (CMake cache variables). Each executable links
// the settings it is built with (add_build_settings in config/CMakeLists.txt).

namespace config {

extern const char* const kUpdaterEndpoint;
extern const char* const kUpdaterPublicKey;
// Empty except in test builds, whose update host has a certificate of a private test authority.
extern const char* const kUpdaterExtraCaFile;

}  // namespace config
