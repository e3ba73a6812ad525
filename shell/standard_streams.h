#pragma once

namespace shell {

// A closed or broken standard stream must never end the process: closed descriptors 0 to 2 are
// pointed at /dev/null, and writing to a broken pipe fails instead of raising SIGPIPE.
void protect_standard_streams();

}  // namespace shell
