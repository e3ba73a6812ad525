#include "printed_address.h"

namespace desktop::updater {

std::string printed_address(GUri* uri) {
  g_autofree gchar* text = g_uri_to_string_partial(uri, G_URI_HIDE_PASSWORD);
  return text;
}

std::string printed_address(std::string_view address) {
  std::string shown(address);
  // Encoded as given, so that everything but the password reads as it was written.
  constexpr auto kAsGiven = static_cast<GUriFlags>(G_URI_FLAGS_HAS_PASSWORD | G_URI_FLAGS_ENCODED);
  if (g_autoptr(GUri) uri = g_uri_parse(shown.c_str(), kAsGiven, nullptr)) return printed_address(uri);
  // No URI: the user part is what stands between the "//" and the last "@" of the authority, and its
  // password what follows its first ":".
  const std::size_t authority = shown.find("//");
  if (authority == std::string::npos) return shown;
  const std::size_t at = shown.substr(0, shown.find_first_of("/?#", authority + 2)).rfind('@');
  const std::size_t colon = shown.find(':', authority + 2);
  if (at != std::string::npos && at > authority && colon < at) shown.erase(colon, at - colon);
  return shown;
}

}  // namespace desktop::updater
