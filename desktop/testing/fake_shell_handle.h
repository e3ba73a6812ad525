#pragma once
// Test doubles for commands: an application handle without a window, and a reply whose outcome a
// test can wait for.
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "desktop/command_reply.h"
#include "desktop/plugin.h"
#include "desktop/shell_handle.h"

namespace desktop::testing {

class FakeShellHandle : public ShellHandle {
 public:
  // The runtime has the shell's limits unless a test gives others.
  explicit FakeShellHandle(RuntimeLimits limits = {}) : runtime_(limits) {
    package_.version = *updater::SemVer::parse("0.2.15");
  }
  explicit FakeShellHandle(PackageDetails package) : package_(std::move(package)) {}

  ManagedState& managed_state() override { return state_; }
  const PackageDetails& package_info() const override { return package_; }
  void emit_to_page(std::string_view event, const nlohmann::json& payload) override {
    std::lock_guard lock(mutex_);
    emitted_.emplace_back(std::string(event), payload);
  }
  AsyncRuntime& runtime() override { return runtime_; }
  Plugin* plugin(std::string_view name) override {
    for (const auto& plugin : plugins_) {
      if (plugin->name() == name) return plugin.get();
    }
    return nullptr;
  }
  void add_plugin(std::unique_ptr<Plugin> plugin) { plugins_.push_back(std::move(plugin)); }

  std::vector<std::pair<std::string, nlohmann::json>> emitted() const {
    std::lock_guard lock(mutex_);
    return emitted_;
  }

 private:
  PackageDetails package_;
  ManagedState state_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, nlohmann::json>> emitted_;
  // Last, so destroyed first: it waits for running tasks while what they call through still exists.
  AsyncRuntime runtime_;
};

// A reply that records its outcome; `wait` gives it once answered, or throws when none came within a
// minute: a limit for a reply that never comes, with room for a sanitized build on a loaded machine.
class ReplyProbe {
 public:
  ReplyProbe()
      : promise_(std::make_shared<std::promise<CommandOutcome>>()),
        outcome_(promise_->get_future()),
        reply_([promise = promise_](CommandOutcome outcome) { promise->set_value(std::move(outcome)); }) {}

  const CommandReply& reply() const { return reply_; }
  bool answered() const { return outcome_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
  CommandOutcome wait() {
    if (outcome_.wait_for(std::chrono::minutes(1)) != std::future_status::ready) throw std::runtime_error("no answer");
    return outcome_.get();
  }

 private:
  std::shared_ptr<std::promise<CommandOutcome>> promise_;
  std::future<CommandOutcome> outcome_;
  CommandReply reply_;
};

}  // namespace desktop::testing
