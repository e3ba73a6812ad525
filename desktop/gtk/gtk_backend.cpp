/*
 * Implements the GTK window back end: each window is a toplevel holding one web view, and every
 * web view comes from one web context made with the first window. Web views are tracked in
 * creation order and removed when destroyed, so presenting windows and running scripts reach only
 * live views, while a count of open windows quits the GTK main loop when the last one closes. Size
 * changes are reported to the page content as window events.
 */
#include "gtk_backend.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "desktop/app_builder.h"
#include "desktop/gtk/private_directory.h"

namespace desktop::gtk {
namespace {

constexpr std::string_view kWindowResized = "window://resized";

// Wraps 8-bit RGBA pixels with alpha in rows of width*4 bytes (a 32-pixel-wide icon has 128-byte
// rows); the pixbuf keeps its own reference to the bytes, so ours is dropped.
GdkPixbuf* pixbuf_of(const WindowIcon& icon) {
  GBytes* pixels = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new_from_bytes(pixels, GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4);
  g_bytes_unref(pixels);
  return pixbuf;
}

// Tells the page when the window's size has changed ("window://resized", logical pixels).
gboolean on_configure(GtkWidget* window, GdkEventConfigure* event, gpointer data) {
  // The last size is kept on the window itself and freed with it; the first configure event only
  // records it, and later ones report only a real change of size, so a move sends nothing.
  auto* last = static_cast<std::pair<int, int>*>(g_object_get_data(G_OBJECT(window), "desktop-last-size"));
  if (!last) {
    last = new std::pair<int, int>(event->width, event->height);
    g_object_set_data_full(G_OBJECT(window), "desktop-last-size", last,
                           [](gpointer p) { delete static_cast<std::pair<int, int>*>(p); });
  } else if (*last != std::pair(event->width, event->height)) {
    *last = {event->width, event->height};
    static_cast<const WebViewContent*>(data)->on_window_event(kWindowResized,
                                                              {{"width", event->width}, {"height", event->height}});
  }
  // FALSE lets GTK go on handling the event.
  return FALSE;
}

}  // namespace

Result<std::string> GtkBackend::prepare_data_directory(const std::string& identifier) {
  return prepare_private_directory(g_get_user_data_dir(), identifier);
}

Status GtkBackend::initialise() {
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = g_getenv("DISPLAY");
    return Error{std::string("failed to initialise GTK: cannot open display ") + (display ? display : "(DISPLAY is not set)")};
  }
  return success();
}

Status GtkBackend::create_window(const WindowSettings& settings, const std::optional<WindowIcon>& icon,
                                 const WebViewContent& content) {
  // The web context is made once, on the first window, and reused by later windows; if it cannot
  // be made, no window is created.
  if (!web_context_) {
    auto created = AppWebContext::create(content, main_thread_, automation_allowed_);
    if (!created) return Error{created.error()};
    web_context_ = std::move(created).value();
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), settings.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), static_cast<int>(settings.width), static_cast<int>(settings.height));
  // Minimum-size hints are set only when a minimum is given; a missing one becomes 0.
  if (settings.min_width || settings.min_height) {
    GdkGeometry limits{};
    limits.min_width = static_cast<int>(settings.min_width.value_or(0));
    limits.min_height = static_cast<int>(settings.min_height.value_or(0));
    gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &limits, GDK_HINT_MIN_SIZE);
  }
  if (settings.center) gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  if (icon) {
    GObjectPtr<GdkPixbuf> pixbuf(pixbuf_of(*icon));
    gtk_window_set_icon(GTK_WINDOW(window), pixbuf.get());
  }

  WebKitWebView* web_view = web_context_->create_web_view(settings.label, settings.url);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(web_view));
  web_views_.push_back(web_view);
  ++open_windows_;
  // A page or a WebDriver session closing the web view closes its window.
  g_signal_connect_swapped(web_view, "close", G_CALLBACK(gtk_widget_destroy), window);
  // Counts windows down as they are destroyed; the last one ends gtk_main and with it
  // run_event_loop.
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                     auto* backend = static_cast<GtkBackend*>(data);
                     if (--backend->open_windows_ == 0) gtk_main_quit();
                   }),
                   this);
  g_signal_connect(web_view, "destroy", G_CALLBACK(+[](GtkWidget* widget, gpointer data) {
                     auto& views = static_cast<GtkBackend*>(data)->web_views_;
                     views.erase(std::remove(views.begin(), views.end(), WEBKIT_WEB_VIEW(widget)), views.end());
                   }),
                   this);
  // The handler keeps the content's address, so the content must outlive the window; const_cast is
  // only for gpointer, and the handler reads it as const.
  g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), const_cast<WebViewContent*>(&content));
  gtk_widget_show_all(window);
  return success();
}

void GtkBackend::present_windows() {
  for (auto* web_view : web_views_) gtk_window_present(GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(web_view))));
}

void GtkBackend::evaluate_in_pages(const std::string& script) {
  for (auto* web_view : web_views_) {
    webkit_web_view_evaluate_javascript(web_view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  }
}

void GtkBackend::run_event_loop(std::function<void()> on_ready) {
  // Posted before gtk_main starts, so on_ready runs once the loop is running.
  main_thread_.post(std::move(on_ready));
  gtk_main();
}

}  // namespace desktop::gtk

namespace desktop {

AppBuilder new_app_builder(bool automation_allowed) {
  return AppBuilder(std::make_unique<gtk::GtkBackend>(automation_allowed));
}

}  // namespace desktop
