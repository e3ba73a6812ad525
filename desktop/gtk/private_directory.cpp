#include "private_directory.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>

namespace desktop::gtk {

Result<std::string> prepare_private_directory(const std::string& base, const std::string& name) {
  std::string path = base + "/" + name;
  if (g_mkdir_with_parents(path.c_str(), 0700) != 0 || g_chmod(path.c_str(), 0700) != 0) {
    return Error{"cannot create the directory " + path + ": " + g_strerror(errno)};
  }
  return path;
}

}  // namespace desktop::gtk
