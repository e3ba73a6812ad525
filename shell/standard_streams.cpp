/*
 * A descriptor 0 to 2 that F_GETFD reports closed is reopened on /dev/null, and SIGPIPE is
 * ignored.
 */
#include "standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace shell {

void protect_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) {
      int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (null >= 0 && null != fd) {
        dup2(null, fd);
        close(null);
      }
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace shell
