#pragma once
// TCP sockets on 127.0.0.1 for the test hosts.

namespace desktop::updater::testing {

/// A socket listening on a free loopback port, which `port` receives; -1 when that fails.
int listen_on_loopback(unsigned short& port);
/// A socket connected to the loopback `port`; -1 when that fails.
int connect_to_loopback(unsigned short port);

}  // namespace desktop::updater::testing
