#pragma once
// The permissions the desktop layer's plugins define, and what this application grants from them.
#include "desktop/access_control.h"

namespace config {

// The catalog of the layer's plugins: "core" (its default set names the other namespaces'
// default sets) and "core:event" (listen, unlisten), each command with an allow- and a deny-
// permission.
desktop::PermissionCatalog build_permission_catalog();

// Grants the page of the "main" window, from the own origin only, the event plugin's listen and
// unlisten; nothing else.
desktop::AccessTable build_access_table(const desktop::PermissionCatalog& catalog);

}  // namespace config
