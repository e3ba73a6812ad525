#pragma once
// The running application as commands see it (`app`): managed state, package details, events to
// the page, the asynchronous runtime and the registered plugins. Safe to use from any thread.
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "async_runtime.h"
#include "managed_state.h"
#include "package_details.h"

namespace desktop {

class Plugin;

class ShellHandle {
 public:
  virtual ~ShellHandle() = default;

  virtual ManagedState& managed_state() = 0;
  virtual const PackageDetails& package_info() const = 0;
  // Sends `event` with `payload` to every listener of the page; a failure to send is ignored.
  virtual void emit_to_page(std::string_view event, const nlohmann::json& payload) = 0;
  virtual AsyncRuntime& runtime() = 0;
  // The registered plugin of that name, or null.
  virtual Plugin* plugin(std::string_view name) = 0;

  template <class T>
  bool manage_state(std::shared_ptr<T> value) {
    return managed_state().manage(std::move(value));
  }
  template <class T>
  std::shared_ptr<T> get_state() {
    return managed_state().get<T>();
  }
};

}  // namespace desktop
