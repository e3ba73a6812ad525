#pragma once
// Addresses as failure texts and log lines show them: never with the password of their user part.
#include <glib.h>

#include <string>
#include <string_view>

namespace desktop::updater {

/// `uri` without its password; `uri` must have been parsed with G_URI_FLAGS_HAS_PASSWORD.
std::string printed_address(GUri* uri);

/// `address` as given, less the password of its user part, also when it is no well-formed URI.
std::string printed_address(std::string_view address);

}  // namespace desktop::updater
