#pragma once
// The source of the calls a test or a benchmark makes as the application's own page in the main
// window, while `page` is shown.
#include "desktop/command_bridge.h"
#include "desktop/shown_page.h"

namespace desktop::testing {

inline CallSource own_page_source(const ShownPage& page) {
  return {.window = "main",
          .webview = "main",
          .origin = {.own = true, .address = "app://localhost/"},
          .page = page.ref()};
}

}  // namespace desktop::testing
