/*
 * Unique-pointer types that release GLib memory: GObjectPtr drops one object reference, GCharPtr
 * frees with g_free.
 */
#pragma once
// Owning pointers for GLib objects.
#include <glib-object.h>

#include <memory>

namespace desktop::gtk {

struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object) g_object_unref(object);
  }
};
// It adopts a reference already held.
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFreeDeleter {
  void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

}  // namespace desktop::gtk
