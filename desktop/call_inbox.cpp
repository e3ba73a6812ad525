#include "call_inbox.h"

#include <cstdint>
#include <map>
#include <utility>

#include "call_arguments.h"

namespace desktop {
namespace {

constexpr std::string_view kQueue = "call arguments";

}  // namespace

// Touched only on the main thread; the runtime's tasks hold it until they have posted back.
struct CallInbox::State {
  struct ReadCall {
    CallSource source;
    std::string name;
    Result<nlohmann::json> args;
    CommandReply reply;
    bool read_off_main_thread;
  };

  State(MainThread& main_thread, AsyncRuntime& runtime, CarryOut carry_out)
      : main_thread(main_thread), runtime(runtime), carry_out(std::move(carry_out)) {}

  // Places `call` in its turn and carries out every call whose turn has come.
  void arrived(std::uint64_t turn, ReadCall call);

  MainThread& main_thread;
  AsyncRuntime& runtime;
  const CarryOut carry_out;
  std::uint64_t next_turn = 0;   // given to the next call received
  std::uint64_t turn_now = 0;    // the call to carry out next
  std::map<std::uint64_t, ReadCall> read;  // read, waiting for the calls before them
};

void CallInbox::State::arrived(std::uint64_t turn, ReadCall call) {
  read.emplace(turn, std::move(call));
  for (auto next = read.find(turn_now); next != read.end(); next = read.find(turn_now)) {
    ReadCall ready = std::move(next->second);
    read.erase(next);
    ++turn_now;
    if (ready.args) {
      carry_out(ready.source, std::move(ready.name), ready.args.value(), std::move(ready.reply));
    } else {
      ready.reply.reject(ready.args.error());
    }
    // A large value takes as long to free as to read: that too happens on the runtime.
    if (ready.read_off_main_thread && ready.args) {
      (void)runtime.spawn_task(kQueue, [large = std::move(ready.args).value()] {});
    }
  }
}

CallInbox::CallInbox(MainThread& main_thread, AsyncRuntime& runtime, CarryOut carry_out)
    : state_(std::make_shared<State>(main_thread, runtime, std::move(carry_out))) {}

void CallInbox::receive(CallSource source, std::string name, std::string text, CommandReply reply) {
  const std::uint64_t turn = state_->next_turn++;
  auto shared_text = std::make_shared<std::string>(std::move(text));
  if (shared_text->size() > kReadAtOnce) {
    auto reading = [state = state_, turn, source, name, shared_text, reply]() mutable {
      auto args = read_call_arguments(name, *shared_text);
      shared_text.reset();
      state->main_thread.post([state, turn, source = std::move(source), name = std::move(name), args = std::move(args),
                               reply = std::move(reply)]() mutable {
        state->arrived(turn, {std::move(source), std::move(name), std::move(args), std::move(reply), true});
      });
    };
    // Without a worker for it, the text is read here after all.
    if (state_->runtime.spawn_task(kQueue, std::move(reading))) return;
  }
  auto args = read_call_arguments(name, *shared_text);
  state_->arrived(turn, {std::move(source), std::move(name), std::move(args), std::move(reply), false});
}

}  // namespace desktop
