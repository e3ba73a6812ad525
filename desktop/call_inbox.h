#pragma once
// Carries out the page's calls on the main thread in the order they arrived, while their argument
// texts are read on the asynchronous runtime: a text within the limits can take seconds to read and
// to free, far too long to hold up the window. Short texts are read at once, as before. A call whose
// page has gone is dropped, read or not, and the calls behind it go on; so do they behind a call
// whose reading fails, which is answered with the failure.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "async_runtime.h"
#include "call_arguments.h"
#include "command_bridge.h"
#include "main_thread.h"

namespace desktop {

class CallInbox {
 public:
  // Carries out one call whose arguments have been read; main thread.
  using CarryOut =
      std::function<void(const CallSource& source, std::string name, const nlohmann::json& args, CommandReply reply)>;
  // Reads a call's arguments from their text; on the runtime for a long text, so it must not touch
  // the main thread's data.
  using Reader = std::function<Result<nlohmann::json>(std::string_view command, std::string_view text)>;

  // Texts up to this length are read on the main thread: well under a millisecond.
  static constexpr std::size_t kReadAtOnce = 16 * 1024;

  CallInbox(MainThread& main_thread, AsyncRuntime& runtime, CarryOut carry_out, Reader read = read_call_arguments);

  // Takes a call whose argument text has just been copied out of the page's message. Main thread.
  void receive(CallSource source, std::string name, std::string text, CommandReply reply);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace desktop
