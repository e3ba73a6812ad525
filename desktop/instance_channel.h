#pragma once
// How a later copy of the application reaches the running one: a local socket in the data
// directory. Connecting is the whole request ("bring your window to the front"); the running copy
// answers with one byte once it has passed the request on.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "result.h"

namespace desktop {

class InstanceListener {
 public:
  // Listens at `socket_path`, replacing a socket file a crashed copy left there (only the holder of
  // the directory's lock may call this). `on_request` runs on the listener's own thread, once for
  // the launches that arrived together and still wait for their answer. Fails, with nothing left
  // behind, when the socket or the listener's thread cannot be made.
  static Result<std::unique_ptr<InstanceListener>> listen(const std::string& socket_path,
                                                          std::function<void()> on_request);
  ~InstanceListener();  // stops listening

 private:
  enum class Until { kConnection, kPauseEnds };

  InstanceListener(int fd, int stop, std::function<void()> on_request);
  // Waits until a launch connects, or until a short pause has passed; false once stopped.
  bool wait(Until until) const;
  void serve();
  int fd_;
  int stop_;  // readable once the listener is to stop
  std::function<void()> on_request_;
  std::thread thread_;
};

// Asks the copy listening at `socket_path` to bring its window to the front; succeeds once it
// has acknowledged within `wait`, which bounds the connection and the answer together.
Status ask_running_copy(const std::string& socket_path, std::chrono::milliseconds wait);

}  // namespace desktop
