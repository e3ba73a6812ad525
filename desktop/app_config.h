#pragma once
// The application's configuration as the desktop layer reads it: identity, the windows to create
// at start-up, and each plugin's settings.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace desktop {

// One window created at start-up. Sizes are logical pixels.
struct WindowSettings {
  std::string label = "main";
  std::string url = "index.html";  // a path inside the embedded files
  std::string title;
  double width = 800;
  double height = 600;
  std::optional<double> min_width;
  std::optional<double> min_height;
  bool center = false;
};

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;  // reverse-domain; names the web view's data directory
  std::vector<WindowSettings> windows;
  nlohmann::json plugins = nlohmann::json::object();  // settings by plugin name
};

}  // namespace desktop
