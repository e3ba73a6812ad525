#include "call_inbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "testing/fake_shell_handle.h"

namespace desktop {
namespace {

using testing::ReplyProbe;

// The main thread of a test: what is posted runs when the test runs it.
class PostedTasks : public MainThread {
 public:
  void post(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    posted_.notify_all();
  }
  // Runs posted tasks, waiting for them, until `done` holds; false when none came for a minute.
  bool run_until(const std::function<bool()>& done) {
    while (!done()) {
      std::unique_lock lock(mutex_);
      if (!posted_.wait_for(lock, std::chrono::minutes(1), [&] { return !tasks_.empty(); })) return false;
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

const CallSource kOwnPage{.window = "main", .webview = "main", .origin = {.own = true, .address = "app://localhost/"}};

struct Inbox {
  Inbox()
      : inbox(main, runtime, [this](const CallSource&, std::string name, const nlohmann::json& args, CommandReply reply) {
          carried_out.push_back(name);
          reply.resolve(args.is_object() ? args.size() : 0);
        }) {}
  void receive(const std::string& name, std::string text, const CommandReply& reply) {
    inbox.receive(kOwnPage, name, std::move(text), reply);
  }
  PostedTasks main;
  AsyncRuntime runtime;
  std::vector<std::string> carried_out;
  CallInbox inbox;
};

// A text long enough to be read off the main thread: an object with `members` members.
std::string large_object(std::size_t members) {
  std::string text = "{";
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
  inbox.receive("app_version", std::string(4'000'000, '[') + std::string(4'000'000, ']'), third.reply());
  EXPECT_TRUE(inbox.carried_out.empty()) << "nothing is carried out while the large text is read";

  ASSERT_TRUE(inbox.main.run_until([&] { return first.answered() && third.answered(); }));
  EXPECT_EQ(inbox.carried_out, (std::vector<std::string>{"large", "small"}));
  EXPECT_EQ(first.wait().value, 20'000);
  EXPECT_EQ(third.wait().error, "invalid arguments for app_version: they are nested deeper than 1000 levels");

  ReplyProbe alone;
  inbox.receive("alone", R"({"a":1})", alone.reply());
  EXPECT_EQ(inbox.carried_out.back(), "alone") << "a short text with nothing before it is carried out at once";
}

}  // namespace
}  // namespace desktop
