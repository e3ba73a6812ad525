// How long a page call holds up the window's main loop in the shell's own code. Messages within the
// bridge's limits, posted straight to the shell's channel by a script that skips the bridge script,
// take the shell's path (the message's check, the copy of its text, the reading of its arguments,
// an answer, the release of what was read) while a heartbeat of 1 ms runs on the main loop.
// Prints per message, at the limits' size and beside its twin a thousand times smaller, the longest
// gap between heartbeats in the main thread's own processor time (what the shell's code spent,
// without the waits a loaded machine adds) and in wall-clock time, and the time until the answer.
// Then the memory taken for the texts of calls of 16 MiB posted together, one copied while the
// others wait behind it.
#include <glib.h>
#include <jsc/jsc.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "desktop/async_runtime.h"
#include "desktop/call_inbox.h"
#include "desktop/gtk/arriving_calls.h"
#include "desktop/gtk/call_message.h"
#include "desktop/gtk/gobject_ptr.h"
#include "desktop/gtk/gtk_main_thread.h"
#include "desktop/testing/own_page_source.h"

namespace {

using Clock = std::chrono::steady_clock;
using desktop::gtk::GObjectPtr;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The processor time the calling thread has used.
Clock::duration thread_time() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

struct Message {
  const char* what;
  const char* script;  // a function of the size n that makes {cmd, args}
  double large;        // n at the limits (16 MiB of text, or the sizes that held the main loop longest)
};

constexpr Message kMessages[] = {
    {"'['.repeat(n) + ']'.repeat(n)", "(n) => ({ cmd: 'app_version', args: '['.repeat(n) + ']'.repeat(n) })", 4e6},
    {"an object nested n levels", R"((n) => ({ cmd: 'app_version', args: '{"a":'.repeat(n) + '1' + '}'.repeat(n) }))", 2e6},
    {"a string of n characters", R"((n) => ({ cmd: 'app_version', args: '{"a":"' + 'x'.repeat(n - 8) + '"}' }))", 16e6},
    {"a string of n CJK characters", R"((n) => ({ cmd: 'app_version', args: '{"a":"' + '中'.repeat(n - 8) + '"}' }))", 16e6},
    {"an array of n numbers", "(n) => ({ cmd: 'app_version', args: '[' + '0,'.repeat(n - 1) + '0]' })", 8e6},
};

struct Figures {
  double busy_ms;
  double wall_ms;
  double answer_ms;
};

struct Run {
  GMainLoop* loop;
  Clock::time_point last_beat;
  Clock::duration last_beat_busy;
  Clock::duration longest_gap{};
  Clock::duration longest_busy{};
  Clock::time_point answered{};
};

gboolean beat(gpointer data) {
  auto* run = static_cast<Run*>(data);
  const auto now = Clock::now();
  const auto busy = thread_time();
  run->longest_gap = std::max(run->longest_gap, now - run->last_beat);
  run->longest_busy = std::max(run->longest_busy, busy - run->last_beat_busy);
  run->last_beat = now;
  run->last_beat_busy = busy;
  // Runs on a while after the answer, so that work left on the main loop is counted too.
  if (run->answered != Clock::time_point{} && now - run->answered > std::chrono::milliseconds(300)) {
    g_main_loop_quit(run->loop);
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

// The message `script` makes for `n` in `context`, as the shell's channel receives it.
GObjectPtr<JSCValue> make_message(JSCContext* context, const char* script, double n) {
  GObjectPtr<JSCValue> make(jsc_context_evaluate(context, script, -1));
  GObjectPtr<JSCValue> value(jsc_value_function_call(make.get(), G_TYPE_DOUBLE, n, G_TYPE_NONE));
  // A message arrives as a copy made by the web view, one flat string; a repeated string is not
  // until a character of it is read.
  GObjectPtr<JSCValue> flatten(jsc_context_evaluate(context, "(m) => m.args.charCodeAt(1)", -1));
  GObjectPtr<JSCValue> flat(jsc_value_function_call(flatten.get(), JSC_TYPE_VALUE, value.get(), G_TYPE_NONE));
  return value;
}

// Posts the message `script` makes for `n` as the shell's channel receives it and answers the figures.
Figures measure(desktop::gtk::ArrivingCalls& arrivals, const desktop::ShownPage& page, const char* script, double n) {
  GObjectPtr<JSCContext> context(jsc_context_new());
  GObjectPtr<JSCValue> value = make_message(context.get(), script, n);

  Run run{.loop = g_main_loop_new(nullptr, FALSE), .last_beat = Clock::now(), .last_beat_busy = thread_time()};
  const auto posted = Clock::now();
  desktop::CommandReply reply([&run](desktop::CommandOutcome) { run.answered = Clock::now(); });
  g_timeout_add(1, beat, &run);
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>([&] {
        auto call = desktop::gtk::read_call_message(value.get());
        if (call) {
          arrivals.add(desktop::testing::own_page_source(page), std::move(call).value(), reply);
        } else {
          reply.reject(call.error());
        }
      }),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  g_main_loop_run(run.loop);
  g_main_loop_unref(run.loop);
  return {ms(run.longest_busy), ms(run.longest_gap), ms(run.answered - posted)};
}

// What malloc holds, mapped blocks included, in MiB.
double heap_mib() {
  const auto heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd) / (1024 * 1024);
}

// The memory the shell takes when `count` calls of `kMessages[2]` at the limits' size arrive together:
// the first one's copy starts at once, the others wait their turn. Answers the MiB taken as they arrive.
double room_for_arriving_calls(desktop::gtk::ArrivingCalls& arrivals, const desktop::ShownPage& page, int count) {
  GObjectPtr<JSCContext> context(jsc_context_new());
  std::vector<GObjectPtr<JSCValue>> messages;
  for (int i = 0; i < count; ++i) messages.push_back(make_message(context.get(), kMessages[2].script, kMessages[2].large));
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  int answered = 0;
  const std::function<void(desktop::CommandOutcome)> count_answer = [&](desktop::CommandOutcome) {
    if (++answered == count) g_main_loop_quit(loop);
  };
  const double before = heap_mib();
  for (const auto& message : messages) {
    auto call = desktop::gtk::read_call_message(message.get());
    if (call) {
      arrivals.add(desktop::testing::own_page_source(page), std::move(call).value(),
                   desktop::CommandReply(count_answer));
    }
  }
  const double taken = heap_mib() - before;
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  return taken;
}

}  // namespace

int main() {
  desktop::gtk::GtkMainThread main_thread;
  desktop::AsyncRuntime runtime;
  desktop::CallInbox inbox(main_thread, runtime,
                           [](const desktop::CallSource&, std::string, const nlohmann::json&, desktop::CommandReply reply) {
                             reply.resolve(nlohmann::json{{"version", "0.2.15"}});
                           });
  const desktop::PageCallHandler hand_on = [&](desktop::CallSource source, std::string name, std::string text,
                                               desktop::CommandReply reply) {
    inbox.receive(std::move(source), std::move(name), std::move(text), std::move(reply));
  };
  desktop::gtk::ArrivingCalls arrivals(hand_on);
  const desktop::ShownPage page;

  // First, while nothing is freed on the runtime.
  constexpr int kArriving = 4;
  std::printf("Memory taken as %d calls of %s arrive together (n = %.0f): %.1f MiB\n", kArriving, kMessages[2].what,
              kMessages[2].large, room_for_arriving_calls(arrivals, page, kArriving));
  std::printf("goal: room for the one text being copied only, three bytes a character (%.1f MiB)\n",
              3 * kMessages[2].large / (1024 * 1024));

  std::printf("\nMain loop held by one page call posted straight to the shell (ms; small twin: n / 1000)\n");
  std::printf("%-32s %10s %8s %8s %10s %8s %8s %7s\n", "message", "n", "busy", "wall", "answered", "twin busy",
              "wall", "ratio");
  for (const auto& message : kMessages) {
    const auto small = measure(arrivals, page, message.script, message.large / 1000);
    const auto large = measure(arrivals, page, message.script, message.large);
    std::printf("%-32s %10.0f %8.1f %8.1f %10.1f %8.1f %8.1f %7.1f\n", message.what, message.large, large.busy_ms,
                large.wall_ms, large.answer_ms, small.busy_ms, small.wall_ms, large.busy_ms / small.busy_ms);
  }
  std::printf("goal: busy at most a frame or two (33 ms) at every size\n");
  return 0;
}
