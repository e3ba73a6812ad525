/*
 * Runs libsodium's set-up once per process, caching whether it succeeded.
 */
#include "crypto_init.h"

#include <sodium.h>

namespace desktop::updater {

bool crypto_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace desktop::updater
