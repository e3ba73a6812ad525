#pragma once
// What the desktop layer needs from a platform's window system: its event loop, windows with a
// web view that is served the embedded files under the application's own origin, and the bridge
// that carries the page's calls in and scripts out. gtk/ implements it with GTK and WebKitGTK.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app_config.h"
#include "command_bridge.h"
#include "embedded_assets.h"
#include "main_thread.h"
#include "result.h"
#include "window_icon.h"

namespace desktop {

// A page's call as the back end hands it over, in the order the page made its calls, with its
// arguments' JSON text not yet read; `source` is derived by the back end from the web view itself
// (labels, committed address, the page shown), never from the message.
using PageCallHandler =
    std::function<void(CallSource source, std::string name, std::string args_text, CommandReply reply)>;

// What every web view of the application gets.
struct WebViewContent {
  const EmbeddedAssets& assets;
  std::string bridge_script;  // injected into every page before its own scripts
  PageCallHandler on_call;
  // The layer's own window events ("window://resized" {width, height}), sent to the page.
  std::function<void(std::string_view event, const nlohmann::json& payload)> on_window_event;
  std::string identifier;  // names the web view's data directory (local storage survives restarts)
};

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  // The private directory that keeps the web views' data for `identifier`, created when missing.
  virtual Result<std::string> prepare_data_directory(const std::string& identifier) = 0;
  // Starts the window layer on the calling (main) thread.
  virtual Status initialise() = 0;
  virtual MainThread& main_thread() = 0;
  // Creates a window with its web view and starts loading its page. Main thread only.
  virtual Status create_window(const WindowSettings& settings, const std::optional<WindowIcon>& icon,
                               const WebViewContent& content) = 0;
  // Brings every window to the front. Main thread only.
  virtual void present_windows() = 0;
  // Runs `script` in the page of every web view. Main thread only.
  virtual void evaluate_in_pages(const std::string& script) = 0;
  // Runs the event loop: `on_ready` once it is ready, then until the last window has closed.
  virtual void run_event_loop(std::function<void()> on_ready) = 0;
};

}  // namespace desktop
