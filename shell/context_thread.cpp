#include "context_thread.h"

#include <pthread.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "desktop/fatal.h"

namespace shell {
namespace {

constexpr const char* kThreadName = "shell-context";

struct ThreadWork {
  const std::function<desktop::ShellContext()>& create;
  std::optional<desktop::ShellContext> context;
};

// The report of an internal error on the context thread, written where it happened.
void report_panic(const char* what) {
  std::string line = std::string("thread '") + kThreadName + "' panicked: " + what + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void* context_thread_body(void* data) {
  auto* work = static_cast<ThreadWork*>(data);
  pthread_setname_np(pthread_self(), kThreadName);
  try {
    work->context.emplace(work->create());
  } catch (const std::exception& error) {
    report_panic(error.what());
  } catch (...) {
    report_panic("unknown error");
  }
  return nullptr;
}

}  // namespace

desktop::ShellContext create_context_on_thread(const std::function<desktop::ShellContext()>& create,
                                               std::size_t stack_bytes) {
  ThreadWork work{create, std::nullopt};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int failed = pthread_attr_setstacksize(&attributes, stack_bytes);
  pthread_t thread{};
  if (!failed) failed = pthread_create(&thread, &attributes, context_thread_body, &work);
  pthread_attr_destroy(&attributes);
  if (failed) {
    desktop::exit_with_fatal_error(std::string("unable to create thread with 8MiB stack: ") + std::strerror(failed));
  }
  pthread_join(thread, nullptr);
  if (!work.context) desktop::exit_with_fatal_error("the generated application context panicked during its creation");
  return std::move(*work.context);
}

}  // namespace shell
