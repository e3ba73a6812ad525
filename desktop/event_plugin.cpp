/*
 * Keeps the pages' listeners under one mutex, by event name and then by id, and turns emit into
 * scripts run in each listening page. listen stores the calling page's handler number and answers
 * with a fresh id, and unlisten removes a listener by event and id. Listeners of pages that have
 * gone are skipped by emit and pruned on the next listen.
 */
#include "event_plugin.h"

#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace desktop {
namespace {

constexpr const char* kPageDispatch = "window.__SHELL_INTERNALS__.runCallback";

// The event name and a non-negative integer id from a call's arguments, when both are there.
std::optional<std::pair<std::string, std::uint64_t>> event_and_id(const nlohmann::json& args, const char* id_key) {
  auto event = args.find("event");
  auto id = args.find(id_key);
  // A float id or a negative one is refused, so get<std::uint64_t> only ever sees a non-negative
  // integer.
  if (event == args.end() || !event->is_string() || id == args.end() || !id->is_number_integer() || *id < 0) {
    return std::nullopt;
  }
  return std::pair(event->get<std::string>(), id->get<std::uint64_t>());
}

}  // namespace

EventPlugin::EventPlugin(RunInPage run_in_page) : run_in_page_(std::move(run_in_page)) {}

Status EventPlugin::initialise(const nlohmann::json& /*settings*/) { return success(); }

bool EventPlugin::handle_command(std::string_view command, CommandCall& call) {
  if (command == "listen") {
    listen(call);
  } else if (command == "unlisten") {
    unlisten(call);
  } else {
    return false;
  }
  return true;
}

void EventPlugin::listen(CommandCall& call) {
  auto args = event_and_id(call.args, "handler");
  if (!args) {
    call.reply.reject("invalid args for command listen: expected {event: string, handler: number}");
    return;
  }
  std::uint64_t id = 0;
  {
    std::lock_guard lock(mutex_);
    forget_gone_pages();
    // One counter serves every event, so a new id never overwrites an existing listener.
    id = next_id_++;
    listeners_[args->first][id] = Listener{.handler = args->second, .page = call.page};
  }
  // Answered after the lock is released, so the reply's delivery never runs with the listeners
  // held.
  call.reply.resolve(id);
}

void EventPlugin::unlisten(CommandCall& call) {
  auto args = event_and_id(call.args, "eventId");
  if (!args) {
    call.reply.reject("invalid args for command unlisten: expected {event: string, eventId: number}");
    return;
  }
  {
    std::lock_guard lock(mutex_);
    if (auto found = listeners_.find(args->first); found != listeners_.end()) {
      found->second.erase(args->second);
      // Empty events are removed, so emit's lookup finds only events that have listeners.
      if (found->second.empty()) listeners_.erase(found);
    }
  }
  // An unknown event or id is resolved with null all the same.
  call.reply.resolve(nullptr);
}

void EventPlugin::forget_gone_pages() {
  for (auto event = listeners_.begin(); event != listeners_.end();) {
    std::erase_if(event->second, [](const auto& listener) { return !listener.second.page.shown(); });
    // erase returns the next event, so the loop goes on without a stale iterator.
    event = event->second.empty() ? listeners_.erase(event) : std::next(event);
  }
}

void EventPlugin::emit(std::string_view event, const nlohmann::json& payload) {
  std::vector<std::pair<PageRef, std::string>> scripts;
  {
    std::lock_guard lock(mutex_);
    auto found = listeners_.find(event);
    if (found == listeners_.end()) return;
    for (const auto& [id, listener] : found->second) {
      if (!listener.page.shown()) continue;  // dropped at the next listen
      const nlohmann::json message{{"event", event}, {"id", id}, {"payload", payload}};
      // For handler 5 and id 0 this builds runCallback(5, {"event":...,"id":0,"payload":...});
      // with keys sorted and invalid UTF-8 replaced.
      scripts.emplace_back(listener.page, std::string(kPageDispatch) + "(" + std::to_string(listener.handler) + ", " +
                                              message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                                              ");");
    }
  }
  // Scripts are built under the lock and run after it is released, so run_in_page_ is never called
  // with the mutex held.
  for (auto& [page, script] : scripts) run_in_page_(std::move(page), std::move(script));
}

}  // namespace desktop
