/*
 * Drives CallInbox with a real asynchronous runtime and a main thread the test pumps itself, so a
 * test sees what was carried out before and after the posted work runs. Inbox records the name of
 * each call carried out and resolves it with its argument object's member count. The tests check
 * the order of calls behind a long reading, the dropping of a reloaded page's calls, and the
 * answer to a reader that throws.
 */
#include "call_inbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "testing/fake_shell_handle.h"
#include "testing/own_page_source.h"

namespace desktop {
namespace {

using testing::own_page_source;
using testing::ReplyProbe;

// The main thread of a test: what is posted runs when the test runs it.
class PostedTasks : public MainThread {
 public:
  void post(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    // Notifies under the lock, so a run_until waiting on the condition wakes for each task posted.
    posted_.notify_all();
  }
  // Runs posted tasks, waiting for them, until `done` holds; false when none came for a minute.
  bool run_until(const std::function<bool()>& done) {
    while (!done()) {
      std::unique_lock lock(mutex_);
      // A minute without a task ends the run with false, so a reading that never posts fails the
      // test instead of hanging it.
      if (!posted_.wait_for(lock, std::chrono::minutes(1), [&] { return !tasks_.empty(); })) return false;
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      // The lock is let go before the task runs, because a task may post again and post takes the
      // same mutex.
      lock.unlock();
      task();
    }
    return true;
  }
  // Runs what has been posted until nothing is left, without waiting for more.
  void run_posted() {
    // Done as soon as the queue is empty, so this never waits; tasks posted later stay queued.
    run_until([this] {
      std::lock_guard lock(mutex_);
      return tasks_.empty();
    });
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

struct Inbox {
  explicit Inbox(CallInbox::Reader read = read_call_arguments)
      : inbox(
            main, runtime,
            [this](const CallSource&, std::string name, const nlohmann::json& args, CommandReply reply) {
              carried_out.push_back(name);
              // The member count tells a test what was read: large_object(20'000) is answered with
              // 20000.
              reply.resolve(args.is_object() ? args.size() : 0);
            },
            std::move(read)) {}
  void receive(const std::string& name, std::string text, const CommandReply& reply) {
    inbox.receive(own_page_source(page), name, std::move(text), reply);
  }
  PostedTasks main;
  AsyncRuntime runtime;
  ShownPage page;
  std::vector<std::string> carried_out;
  // Declared last, so main, runtime and page, which it uses by reference, are built before it and
  // destroyed after it.
  CallInbox inbox;
};

// The arguments of an update check padded to `length` characters.
std::string padded_arguments(std::size_t length) {
  // The 14 are the characters around the padding, 12 for {"padding":" and 2 for "}, so the text is
  // exactly `length` long; `length` must be at least 14.
  return R"({"padding":")" + std::string(length - 14, ' ') + R"("})";
}

// A text long enough to be read off the main thread: an object with `members` members.
std::string large_object(std::size_t members) {
  std::string text = "{";
  // Each member looks like "0":[0,0,0,0], so 20'000 of them come to well over kReadAtOnce.
  for (std::size_t i = 0; i < members; ++i) text += (i ? ",\"" : "\"") + std::to_string(i) + "\":[0,0,0,0]";
  return text + "}";
}

TEST(CallInbox, ReadsALargeTextOffTheMainThreadAndCarriesOutTheCallsInTheOrderTheyCame) {
  Inbox inbox;
  const std::string large = large_object(20'000);
  ASSERT_GT(large.size(), CallInbox::kReadAtOnce);
  ReplyProbe first, second, third;
  inbox.receive("large", large, first.reply());
  inbox.receive("small", "{}", second.reply());
  // Four million brackets each way: long enough to be read on the runtime, and refused there as
  // too deep.
  inbox.receive("app_version", std::string(4'000'000, '[') + std::string(4'000'000, ']'), third.reply());
  // The small call was read at once, but it waits its turn behind the large one.
  EXPECT_TRUE(inbox.carried_out.empty()) << "nothing is carried out while the large text is read";

  // Runs the posted readings until the large call and the deep call are both answered; the deep
  // one is rejected and never carried out.
  ASSERT_TRUE(inbox.main.run_until([&] { return first.answered() && third.answered(); }));
  EXPECT_EQ(inbox.carried_out, (std::vector<std::string>{"large", "small"}));
  EXPECT_EQ(first.wait().value, 20'000);
  EXPECT_EQ(third.wait().error, "invalid arguments for app_version: they are nested deeper than 1000 levels");

  ReplyProbe alone;
  inbox.receive("alone", R"({"a":1})", alone.reply());
  // With nothing waiting, receive reads and carries out a short text before it returns.
  EXPECT_EQ(inbox.carried_out.back(), "alone") << "a short text with nothing before it is carried out at once";
}

TEST(CallInbox, DropsTheCallsOfAPageThatHasGoneWhetherBeingReadOrWaitingTheirTurn) {
  const std::string listen = R"({"event":"update://progress","handler":5})";
  for (const bool next_page_calls_first : {true, false}) {
    SCOPED_TRACE(next_page_calls_first ? "the next page calls before the reading ends" : "the reading ends first");
    Inbox inbox;
    ReplyProbe long_call, listener, next;
    // A 16 MiB text, so its reading runs on the runtime.
    inbox.receive("update_check", padded_arguments(16 * 1024 * 1024), long_call.reply());
    inbox.receive("plugin:event|listen", listen, listener.reply());
    inbox.page.replace();  // reloaded
    if (next_page_calls_first) {
      inbox.receive("plugin:event|listen", listen, next.reply());
      // Receiving drops the calls ahead of it whose page has gone, read or not, so this one is
      // carried out at once.
      EXPECT_TRUE(next.answered()) << "the next page's call waits for no reading of the page before";
    }
    inbox.runtime.shutdown();  // the reading has ended, and posted what it read
    inbox.main.run_posted();
    EXPECT_EQ(inbox.carried_out, next_page_calls_first ? std::vector<std::string>{"plugin:event|listen"}
                                                       : std::vector<std::string>{});
    // Neither call of the reloaded page is answered, whether it was being read or waiting behind
    // the reading.
    EXPECT_FALSE(long_call.answered());
    EXPECT_FALSE(listener.answered());
  }
}

TEST(CallInbox, AnswersACallWhoseReadingThrowsWithTheFailureAndGoesOnWithTheCallsBehindIt) {
  Inbox inbox([](std::string_view command, std::string_view text) -> Result<nlohmann::json> {
    // Only this command's reading throws; any other is read as usual.
    if (command == "update_check") throw std::bad_alloc();
    return read_call_arguments(command, text);
  });
  // Read on the main thread, and on the runtime.
  for (const std::size_t length : {std::size_t{100}, std::size_t{16 * 1024 * 1024}}) {
    SCOPED_TRACE(length);
    inbox.carried_out.clear();
    ReplyProbe failing, behind;
    inbox.receive("update_check", padded_arguments(length), failing.reply());
    inbox.receive("app_version", "{}", behind.reply());
    ASSERT_TRUE(inbox.main.run_until([&] { return behind.answered(); }));
    EXPECT_EQ(failing.wait().error, "the arguments of update_check could not be read: std::bad_alloc");
    // The failing call is answered but never carried out, and the call behind it still is.
    EXPECT_EQ(inbox.carried_out, std::vector<std::string>{"app_version"});
  }
}

}  // namespace
}  // namespace desktop
