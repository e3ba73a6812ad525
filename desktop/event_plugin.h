#pragma once
// The event plugin: the page registers handlers for named events (listen, unlisten) and the shell
// sends events to them (emit).
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "plugin.h"

namespace desktop {

class EventPlugin : public Plugin {
 public:
  // `run_in_pages` runs a script in the pages; it is called from any thread.
  explicit EventPlugin(std::function<void(std::string script)> run_in_pages);

  std::string_view name() const override { return "event"; }
  Status initialise(const nlohmann::json& settings) override;
  // listen {event, handler} answers the new listener's id; unlisten {event, eventId} answers null.
  bool handle_command(std::string_view command, CommandCall& call) override;

  // Sends `event` with `payload` to each listener registered for it. Any thread.
  void emit(std::string_view event, const nlohmann::json& payload);
  // Drops every listener: the page that registered them is gone (a new page has been loaded, whose
  // handler ids start afresh).
  void forget_listeners();

 private:
  void listen(CommandCall& call);
  void unlisten(CommandCall& call);

  std::function<void(std::string)> run_in_pages_;
  std::mutex mutex_;
  std::uint64_t next_id_ = 1;
  // By event name: listener id -> the page's handler (callback) id.
  std::map<std::string, std::map<std::uint64_t, std::uint64_t>, std::less<>> listeners_;
};

}  // namespace desktop
