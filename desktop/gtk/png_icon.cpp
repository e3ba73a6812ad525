#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>

#include "desktop/gtk/gobject_ptr.h"
#include "desktop/window_icon.h"

namespace desktop {

Result<WindowIcon> decode_png_icon(std::span<const std::uint8_t> png) {
  gtk::GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
  GError* error = nullptr;
  if (!loader || !gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), &error) ||
      !gdk_pixbuf_loader_close(loader.get(), &error)) {
    std::string description = error ? error->message : "cannot read PNG";
    if (error) g_error_free(error);
    if (loader) gdk_pixbuf_loader_close(loader.get(), nullptr);
    return Error{description};
  }
  gtk::GObjectPtr<GdkPixbuf> rgba(gdk_pixbuf_add_alpha(gdk_pixbuf_loader_get_pixbuf(loader.get()), FALSE, 0, 0, 0));
  WindowIcon icon;
  icon.width = gdk_pixbuf_get_width(rgba.get());
  icon.height = gdk_pixbuf_get_height(rgba.get());
  const int stride = gdk_pixbuf_get_rowstride(rgba.get());
  const guint8* pixels = gdk_pixbuf_read_pixels(rgba.get());
  icon.rgba.resize(static_cast<std::size_t>(icon.width) * icon.height * 4);
  for (int row = 0; row < icon.height; ++row) {
    std::memcpy(icon.rgba.data() + static_cast<std::size_t>(row) * icon.width * 4, pixels + row * stride,
                static_cast<std::size_t>(icon.width) * 4);
  }
  return icon;
}

}  // namespace desktop
