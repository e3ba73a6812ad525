#include "app_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bridge_script.h"
#include "call_inbox.h"
#include "event_plugin.h"
#include "fatal.h"

namespace desktop {
namespace {

// The application while it runs: what commands reach through `app`.
class RunningApp final : public ShellHandle {
 public:
  RunningApp(ShellContext context, WindowBackend& backend, std::vector<std::unique_ptr<Plugin>> plugins,
             CommandHandler handler)
      : context_(std::move(context)),
        backend_(backend),
        plugins_(std::move(plugins)),
        bridge_(*context_.authority, std::move(handler), *this),
        inbox_(backend.main_thread(), runtime_,
               [this](const CallSource& source, std::string name, const nlohmann::json& args, CommandReply reply) {
                 bridge_.handle(source, std::move(name), args, std::move(reply));
               }),
        web_view_content_{
            .assets = context_.assets,
            .bridge_script = bridge_script(),
            .on_call = [this](CallSource source, std::string name, std::string args_text, CommandReply reply) {
              inbox_.receive(std::move(source), std::move(name), std::move(args_text), std::move(reply));
            },
            .on_window_event = [this](std::string_view event, const nlohmann::json& payload) { emit_to_page(event, payload); },
            .identifier = context_.config.identifier,
        } {
    auto events = std::make_unique<EventPlugin>([&backend](PageRef page, std::string script) {
      backend.main_thread().post([&backend, page = std::move(page), script = std::move(script)] {
        if (page.shown()) backend.evaluate_in_pages(script);
      });
    });
    events_ = events.get();
    plugins_.insert(plugins_.begin(), std::move(events));
  }

  ManagedState& managed_state() override { return state_; }
  const PackageDetails& package_info() const override { return context_.package_details; }
  void emit_to_page(std::string_view event, const nlohmann::json& payload) override { events_->emit(event, payload); }
  AsyncRuntime& runtime() override { return runtime_; }
  Plugin* plugin(std::string_view name) override {
    auto found = std::find_if(plugins_.begin(), plugins_.end(), [&](const auto& p) { return p->name() == name; });
    return found == plugins_.end() ? nullptr : found->get();
  }

  Status initialise_plugins() {
    for (const auto& plugin : plugins_) {
      const auto& settings = context_.config.plugins;
      auto found = settings.find(std::string(plugin->name()));
      auto status = plugin->initialise(found == settings.end() ? nlohmann::json() : *found);
      if (!status) return Error{"failed to initialise plugin " + std::string(plugin->name()) + ": " + status.error()};
    }
    return success();
  }

  const std::string& identifier() const { return context_.config.identifier; }

  Status create_windows() {
    for (const auto& window : context_.config.windows) {
      auto created = backend_.create_window(window, context_.default_window_icon, web_view_content_);
      if (!created) return created;
    }
    return success();
  }

 private:
  ShellContext context_;
  WindowBackend& backend_;
  ManagedState state_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  EventPlugin* events_ = nullptr;
  CommandBridge bridge_;
  CallInbox inbox_;  // reads the calls' arguments on `runtime_`, hands them to `bridge_`
  const WebViewContent web_view_content_;  // shared by every web view for the life of the app
  // The page's long commands, with the runtime's standard limits. Last, so destroyed first: it waits
  // for running tasks while everything they call through still exists.
  AsyncRuntime runtime_;
};

}  // namespace

AppBuilder::AppBuilder(std::unique_ptr<WindowBackend> backend) : backend_(std::move(backend)) {}

AppBuilder& AppBuilder::register_plugin(std::unique_ptr<Plugin> plugin) {
  plugins_.push_back(std::move(plugin));
  return *this;
}

AppBuilder& AppBuilder::set_setup_hook(SetupHook hook) {
  setup_hook_ = std::move(hook);
  return *this;
}

AppBuilder& AppBuilder::set_command_handler(CommandHandler handler) {
  command_handler_ = std::move(handler);
  return *this;
}

Error AppBuilder::build_and_run(ShellContext context) {
  if (auto started = backend_->initialise(); !started) return Error{started.error()};
  RunningApp app(std::move(context), *backend_, std::move(plugins_), std::move(command_handler_));
  if (auto initialised = app.initialise_plugins(); !initialised) return Error{initialised.error()};

  std::optional<PrimaryInstance> instance;
  backend_->run_event_loop([&] {
    auto ready = claim_data_directory(app.identifier(), instance);
    if (ready) ready = app.create_windows();
    if (ready && setup_hook_) ready = setup_hook_(app);
    if (!ready) exit_with_fatal_error("Failed to setup app: " + ready.error());
  });
  // The last window has closed: end the process here, without waiting for commands in flight.
  std::fflush(nullptr);
  std::_Exit(0);
}

Status AppBuilder::claim_data_directory(const std::string& identifier, std::optional<PrimaryInstance>& instance) {
  // One copy per data directory, claimed before any web view process uses it: a later copy hands
  // over to the running one, whose window comes to the front, and ends here with exit code 0.
  auto data_directory = backend_->prepare_data_directory(identifier);
  if (!data_directory) return Error{data_directory.error()};
  auto claimed = claim_single_instance(data_directory.value(), [backend = backend_.get()] {
    backend->main_thread().post([backend] { backend->present_windows(); });
  });
  if (!claimed) return Error{claimed.error()};
  if (!claimed.value()) {
    std::fflush(nullptr);
    std::_Exit(0);
  }
  instance = std::move(claimed).value();
  return success();
}

}  // namespace desktop
