#pragma once
// A TLS certificate database that trusts the system's authorities and, beside them, the authorities
// of one PEM file. A chain is accepted when either verifies it in full, host name included.
#include <gio/gio.h>

#include <string>

#include "desktop/result.h"

namespace desktop::updater {

/// The system's database with the authorities of `pem_file` added; a new reference, or why the
/// file cannot be read.
Result<GTlsDatabase*> system_database_with_anchors(const std::string& pem_file);

}  // namespace desktop::updater
