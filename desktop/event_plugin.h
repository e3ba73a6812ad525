#pragma once
// The event plugin: the page registers handlers for named events (listen, unlisten) and the shell
// sends events to them (emit). A listener belongs to the page that registered it and ends with it.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "plugin.h"
#include "shown_page.h"

namespace desktop {

class EventPlugin : public Plugin {
 public:
  // Runs `script`, sent to a listener, in the pages of every web view if the listener's page is
  // still shown when the script gets to the main thread; called from any thread.
  using RunInPage = std::function<void(PageRef page, std::string script)>;

  explicit EventPlugin(RunInPage run_in_page);

  std::string_view name() const override { return "event"; }
  Status initialise(const nlohmann::json& settings) override;
  // listen {event, handler} answers the new listener's id; unlisten {event, eventId} answers null.
  bool handle_command(std::string_view command, CommandCall& call) override;

  // Sends `event` with `payload` to each listener registered for it. Any thread.
  void emit(std::string_view event, const nlohmann::json& payload);

 private:
  struct Listener {
    std::uint64_t handler;  // the page's callback id
    PageRef page;
  };

  void listen(CommandCall& call);
  void unlisten(CommandCall& call);
  // Drops the listeners of pages that have gone. Under `mutex_`.
  void forget_gone_pages();

  RunInPage run_in_page_;
  std::mutex mutex_;
  std::uint64_t next_id_ = 1;
  // By event name, by listener id.
  std::map<std::string, std::map<std::uint64_t, Listener>, std::less<>> listeners_;
};

}  // namespace desktop
