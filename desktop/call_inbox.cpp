#include "call_inbox.h"

#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <utility>

namespace desktop {
namespace {

constexpr std::string_view kQueue = "call arguments";

}  // namespace

// Touched only on the main thread; the runtime's tasks hold it until they have posted back.
struct CallInbox::State {
  struct Call {
    CallSource source;
    std::string name;
    CommandReply reply;
    std::optional<Result<nlohmann::json>> args{};  // once read
    bool read_off_main_thread = false;
  };

  State(MainThread& main_thread, AsyncRuntime& runtime, CarryOut carry_out, Reader read)
      : main_thread(main_thread), runtime(runtime), carry_out(std::move(carry_out)), read(std::move(read)) {}

  // The call's arguments, or the text its reading failed with, whatever the reader threw: a call
  // whose reading throws is answered like any other.
  Result<nlohmann::json> read_arguments(std::string_view name, std::string_view text) const;
  // The arguments of the call of `turn` have been read.
  void was_read(std::uint64_t turn, Result<nlohmann::json> args);
  // Carries out the waiting calls in turn until one is still being read, dropping those whose page
  // has gone.
  void carry_out_ready();
  // A large value takes as long to free as to read: that too happens on the runtime.
  void free_on_runtime(Result<nlohmann::json> args) const;

  MainThread& main_thread;
  AsyncRuntime& runtime;
  const CarryOut carry_out;
  const Reader read;
  std::uint64_t next_turn = 0;              // given to the next call received
  std::map<std::uint64_t, Call> waiting;   // received and not yet carried out, by turn
};

Result<nlohmann::json> CallInbox::State::read_arguments(std::string_view name, std::string_view text) const {
  std::string failure;
  try {
    return read(name, text);
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "an unknown failure";
  }
  return Error{arguments_not_read(name, failure)};
}

void CallInbox::State::was_read(std::uint64_t turn, Result<nlohmann::json> args) {
  auto call = waiting.find(turn);
  if (call == waiting.end()) {  // dropped with its page while it was read
    free_on_runtime(std::move(args));
    return;
  }
  call->second.args = std::move(args);
  carry_out_ready();
}

void CallInbox::State::carry_out_ready() {
  while (!waiting.empty()) {
    auto first = waiting.begin();
    const bool page_gone = !first->second.source.page.shown();
    if (!page_gone && !first->second.args) return;
    Call ready = std::move(first->second);
    waiting.erase(first);
    // Nothing is done for a page that has gone, nor answered: no one is left to hear it. A reading
    // still under way is let go when it ends.
    if (!page_gone) {
      if (*ready.args) {
        carry_out(ready.source, std::move(ready.name), ready.args->value(), std::move(ready.reply));
      } else {
        ready.reply.reject(ready.args->error());
      }
    }
    if (ready.read_off_main_thread && ready.args) free_on_runtime(std::move(*ready.args));
  }
}

void CallInbox::State::free_on_runtime(Result<nlohmann::json> args) const {
  if (args) (void)runtime.spawn_task(kQueue, [large = std::move(args).value()] {});
}

CallInbox::CallInbox(MainThread& main_thread, AsyncRuntime& runtime, CarryOut carry_out, Reader read)
    : state_(std::make_shared<State>(main_thread, runtime, std::move(carry_out), std::move(read))) {}

void CallInbox::receive(CallSource source, std::string name, std::string text, CommandReply reply) {
  const std::uint64_t turn = state_->next_turn++;
  auto& call = state_->waiting.emplace(turn, State::Call{std::move(source), std::move(name), std::move(reply)})
                   .first->second;
  auto shared_text = std::make_shared<std::string>(std::move(text));
  if (shared_text->size() > kReadAtOnce) {
    auto reading = [state = state_, turn, page = call.source.page, name = call.name, shared_text]() mutable {
      // A page that went before this call's reading began needs none: its call is dropped in its turn.
      if (!page.shown()) {
        state->main_thread.post([state] { state->carry_out_ready(); });
        return;
      }
      auto args = state->read_arguments(name, *shared_text);
      shared_text.reset();
      state->main_thread.post(
          [state, turn, args = std::move(args)]() mutable { state->was_read(turn, std::move(args)); });
    };
    // The flag is read on the main thread alone, once this has returned.
    call.read_off_main_thread = static_cast<bool>(state_->runtime.spawn_task(kQueue, std::move(reading)));
    if (call.read_off_main_thread) return;
    // Without a worker for it, the text is read here after all.
  }
  state_->was_read(turn, state_->read_arguments(call.name, *shared_text));
}

}  // namespace desktop
