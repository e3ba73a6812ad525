#pragma once
#include "desktop/main_thread.h"

namespace desktop::gtk {

// Posts work to the GLib main loop of the main thread (g_idle_add is safe from any thread).
class GtkMainThread final : public MainThread {
 public:
  void post(std::function<void()> task) override;
};

}  // namespace desktop::gtk
