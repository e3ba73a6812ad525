/*
 * Runs posted tasks on the GTK main loop: each task is held on the heap, run once at default
 * priority, then deleted by the source.
 */
#include "gtk_main_thread.h"

#include <glib.h>

namespace desktop::gtk {

void GtkMainThread::post(std::function<void()> task) {
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(task)), [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace desktop::gtk
