/*
 * Declares the GTK back end, which owns the main-thread poster, the shared web context and the
 * list of live web views used to present windows and run scripts in every page.
 */
#pragma once
// The window back end on GTK 3 and WebKitGTK 4.1.
#include <memory>
#include <vector>

#include "desktop/gtk/gtk_main_thread.h"
#include "desktop/gtk/web_view.h"
#include "desktop/window_backend.h"

namespace desktop::gtk {

class GtkBackend final : public WindowBackend {
 public:
  explicit GtkBackend(bool automation_allowed) : automation_allowed_(automation_allowed) {}

  Result<std::string> prepare_data_directory(const std::string& identifier) override;
  Status initialise() override;
  MainThread& main_thread() override { return main_thread_; }
  Status create_window(const WindowSettings& settings, const std::optional<WindowIcon>& icon,
                       const WebViewContent& content) override;
  void present_windows() override;
  void evaluate_in_pages(const std::string& script) override;
  void run_event_loop(std::function<void()> on_ready) override;

 private:
  bool automation_allowed_;
  GtkMainThread main_thread_;
  std::unique_ptr<AppWebContext> web_context_;
  std::vector<WebKitWebView*> web_views_;  // each owned by its window
  // Windows created and not yet destroyed; when it falls to zero the main loop quits.
  int open_windows_ = 0;
};

}  // namespace desktop::gtk
