#include "web_view.h"

#include <libsoup/soup.h>

#include "desktop/app_origin.h"
#include "desktop/asset_protocol.h"
#include "desktop/gtk/call_message.h"
#include "desktop/gtk/microphone_consent.h"
#include "desktop/gtk/private_directory.h"
#include "desktop/log.h"
#include "desktop/reload_budget.h"
#ifdef SHELL_LOAD_MARK
#include "bench/load_mark.h"
#endif

namespace desktop::gtk {
namespace {

constexpr const char* kMessageChannel = "shell";

// What the signal handlers of one web view need.
struct ViewState {
  const WebViewContent* content;
  MainThread* main_thread;
  JSCContext* reply_context;
  ArrivingCalls* arrivals;
  MicrophoneConsent* microphone;
  std::string window_label;
  std::string committed_address;  // the page's address once its load has been committed
  ShownPage page{};               // the page whose load was committed last
  ReloadBudget reloads{3, std::chrono::minutes(1)};
};

void serve_app_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* content = static_cast<const WebViewContent*>(data);
  auto answer = std::make_unique<AssetResponse>(
      serve_asset(content->assets.table, webkit_uri_scheme_request_get_uri(request), kAppOrigin));
  const auto size = answer->body.size();
  auto* raw = answer.release();
  GBytes* bytes = g_bytes_new_with_free_func(raw->body.data(), size,
                                             [](gpointer p) { delete static_cast<AssetResponse*>(p); }, raw);
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(raw->status), nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : raw->headers) {
    if (name == "Content-Type") webkit_uri_scheme_response_set_content_type(response.get(), value.c_str());
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  g_bytes_unref(bytes);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// A kept reply of WebKit, released on the main loop whichever thread lets it go.
std::shared_ptr<WebKitScriptMessageReply> keep_reply(WebKitScriptMessageReply* reply) {
  return std::shared_ptr<WebKitScriptMessageReply>(webkit_script_message_reply_ref(reply), [](WebKitScriptMessageReply* kept) {
    g_idle_add(
        [](gpointer data) -> gboolean {
          webkit_script_message_reply_unref(static_cast<WebKitScriptMessageReply*>(data));
          return G_SOURCE_REMOVE;
        },
        kept);
  });
}

// Answers the page's call with `outcome`, now or later and from any thread, on the main loop, while
// the page that made it is still shown.
CommandReply page_reply(ViewState* view, WebKitScriptMessageReply* reply) {
  return CommandReply([main = view->main_thread, context = view->reply_context, page = view->page.ref(),
                       pending = keep_reply(reply)](CommandOutcome outcome) {
    main->post([context, page, pending, text = page_reply_json(outcome)] {
      if (!page.shown()) return;
      GObjectPtr<JSCValue> value(jsc_value_new_string(context, text.c_str()));
      webkit_script_message_reply_return_value(pending.get(), value.get());
    });
  });
}

gboolean on_page_call(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto* view = static_cast<ViewState*>(data);
  CommandReply answer = page_reply(view, reply);
  auto call = read_call_message(message);
  if (!call) {
    answer.reject(call.error());
    return TRUE;
  }
  const CallSource source{
      .window = view->window_label,
      .webview = view->window_label,
      .origin = {.own = is_app_origin(view->committed_address), .address = view->committed_address},
      .page = view->page.ref(),
  };
  view->arrivals->add(source, std::move(call).value(), std::move(answer));
  return TRUE;
}

std::string request_address(WebKitNavigationAction* action) {
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  return uri ? uri : "";
}

// Pages stay on the application's own origin; links that open a new browsing context open only
// https addresses, in the system browser.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  auto address =
      request_address(webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision)));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    if (is_app_origin(address) || address == "about:blank") return FALSE;
  } else if (address.starts_with("https://")) {
    g_app_info_launch_default_for_uri(address.c_str(), nullptr, nullptr);
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void on_load_changed(WebKitWebView* web_view, WebKitLoadEvent event, gpointer data) {
  auto* view = static_cast<ViewState*>(data);
  if (event == WEBKIT_LOAD_COMMITTED) {
    const char* uri = webkit_web_view_get_uri(web_view);
    view->committed_address = uri ? uri : "";
    view->page.replace();
  }
#ifdef SHELL_LOAD_MARK
  if (event == WEBKIT_LOAD_FINISHED) bench::mark_first_load();
#endif
}

// Unhandled, WebKit would deny the microphone to our own page too, so the voice input could not record.
gboolean on_permission_request(WebKitWebView* web_view, WebKitPermissionRequest* request, gpointer data) {
  auto* view = static_cast<ViewState*>(data);
  view->microphone->handle(web_view, request, view->committed_address);
  return TRUE;
}

// A web process that crashed or ran out of memory leaves the window blank: the page is loaded
// again (what it stored lives in the data directory, not in the dead process), unless it keeps dying.
void on_web_process_terminated(WebKitWebView* web_view, WebKitWebProcessTerminationReason reason, gpointer data) {
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  auto* view = static_cast<ViewState*>(data);
  if (!view->reloads.take(ReloadBudget::Clock::now())) {
    log_warning("the page's web process keeps ending; it is not loaded again");
    return;
  }
  log_warning(reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "the page's web process ran out of memory; loading it again"
                                                                  : "the page's web process crashed; loading it again");
  webkit_web_view_reload(web_view);
}

WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer data) {
  return *static_cast<WebKitWebView**>(data);
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), data);
}

}  // namespace

AppWebContext::AppWebContext(const WebViewContent& content, MainThread& main_thread, bool automation_allowed)
    : content_(content), main_thread_(main_thread), automation_allowed_(automation_allowed), arrivals_(content.on_call) {}

AppWebContext::~AppWebContext() {
  if (first_view_) g_object_remove_weak_pointer(G_OBJECT(first_view_), reinterpret_cast<gpointer*>(&first_view_));
}

Result<std::unique_ptr<AppWebContext>> AppWebContext::create(const WebViewContent& content, MainThread& main_thread,
                                                             bool automation_allowed) {
  auto data = prepare_private_directory(g_get_user_data_dir(), content.identifier);
  if (!data) return Error{data.error()};
  auto cache = prepare_private_directory(g_get_user_cache_dir(), content.identifier);
  if (!cache) return Error{cache.error()};

  std::unique_ptr<AppWebContext> app(new AppWebContext(content, main_thread, automation_allowed));
  GObjectPtr<WebKitWebsiteDataManager> data_manager(webkit_website_data_manager_new(
      "base-data-directory", data.value().c_str(), "base-cache-directory", cache.value().c_str(), nullptr));
  app->proxy_.apply(data_manager.get());
  app->context_.reset(webkit_web_context_new_with_website_data_manager(data_manager.get()));
  if (!app->context_) return Error{"cannot create the web view's context"};
  app->reply_context_.reset(jsc_context_new());

  const std::string scheme(kAppScheme);
  webkit_web_context_register_uri_scheme(app->context_.get(), scheme.c_str(), serve_app_request,
                                         const_cast<WebViewContent*>(&content), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(app->context_.get());
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

  if (automation_allowed) {
    webkit_web_context_set_automation_allowed(app->context_.get(), TRUE);
    g_signal_connect(app->context_.get(), "automation-started", G_CALLBACK(on_automation_started), &app->first_view_);
  }
  return app;
}

WebKitWebView* AppWebContext::create_web_view(const std::string& window_label, const std::string& url) {
  GObjectPtr<WebKitUserContentManager> scripts(webkit_user_content_manager_new());
  WebKitUserScript* bridge =
      webkit_user_script_new(content_.bridge_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(scripts.get(), bridge);
  webkit_user_script_unref(bridge);

  auto* web_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(),
                                                "user-content-manager", scripts.get(), "is-controlled-by-automation",
                                                automation_allowed_ ? TRUE : FALSE, nullptr));
  // WebKitGTK's GPU-drawn canvas crashes the web process when a worker that draws on a canvas handed
  // to it ends (an assertion in the worker's thread, about once in a hundred); canvases drawn by the
  // CPU do not, and the page draws its splash in such a worker.
  webkit_settings_set_enable_2d_canvas_acceleration(webkit_web_view_get_settings(web_view), FALSE);
  auto* view = new ViewState{&content_, &main_thread_, reply_context_.get(), &arrivals_, &microphone_, window_label, {}};
  g_object_set_data_full(G_OBJECT(web_view), "desktop-view-state", view,
                         [](gpointer p) { delete static_cast<ViewState*>(p); });

  webkit_user_content_manager_register_script_message_handler_with_reply(scripts.get(), kMessageChannel, nullptr);
  g_signal_connect(scripts.get(), (std::string("script-message-with-reply-received::") + kMessageChannel).c_str(),
                   G_CALLBACK(on_page_call), view);
  g_signal_connect(web_view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(web_view, "load-changed", G_CALLBACK(on_load_changed), view);
  g_signal_connect(web_view, "permission-request", G_CALLBACK(on_permission_request), view);
  g_signal_connect(web_view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), view);
  proxy_.answer_for(web_view);

  if (!first_view_) {
    first_view_ = web_view;
    g_object_add_weak_pointer(G_OBJECT(web_view), reinterpret_cast<gpointer*>(&first_view_));
  }
  webkit_web_view_load_uri(web_view, (std::string(kAppOrigin) + "/" + url).c_str());
  return web_view;
}

}  // namespace desktop::gtk
