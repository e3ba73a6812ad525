#pragma once
// libsodium's one-time set-up: it picks the fastest implementations for this processor.

namespace desktop::updater {

/// Sets libsodium up once; false when it cannot be used.
bool crypto_ready();

}  // namespace desktop::updater
