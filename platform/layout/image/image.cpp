#include "image/image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "document/host_file_name.h"

namespace paint {

ImageCache& ImageCache::the() {
  static ImageCache cache;
  return cache;
}

struct PixbufDeleter {
  void operator()(GdkPixbuf* pixbuf) const { g_object_unref(pixbuf); }
};

// gdk-pixbuf gives RGB(A) bytes, not premultiplied; Cairo wants native
// endian ARGB32, premultiplied.
static std::unique_ptr<Image> image_from_pixbuf(GdkPixbuf* pixbuf) {
  int width = gdk_pixbuf_get_width(pixbuf);
  int height = gdk_pixbuf_get_height(pixbuf);
  int channels = gdk_pixbuf_get_n_channels(pixbuf);
  if (width <= 0 || height <= 0 || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || channels < 3) return nullptr;
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(surface.get());
  const guchar* source = gdk_pixbuf_read_pixels(pixbuf);
  int source_stride = gdk_pixbuf_get_rowstride(pixbuf);
  unsigned char* target = cairo_image_surface_get_data(surface.get());
  int target_stride = cairo_image_surface_get_stride(surface.get());
  bool has_alpha = gdk_pixbuf_get_has_alpha(pixbuf) && channels == 4;
  for (int y = 0; y < height; ++y) {
    const guchar* in = source + size_t(y) * source_stride;
    auto* out = reinterpret_cast<uint32_t*>(target + size_t(y) * target_stride);
    for (int x = 0; x < width; ++x, in += channels) {
      uint32_t a = has_alpha ? in[3] : 255;
      uint32_t r = in[0] * a / 255, g = in[1] * a / 255, b = in[2] * a / 255;
      out[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return std::make_unique<Image>(std::move(surface), width, height);
}

void ImageCache::retain(const Image* image) {
  if (image) ++const_cast<Image*>(image)->m_users;
}

void ImageCache::release(const Image* image) {
  if (image) --const_cast<Image*>(image)->m_users;
}

// Drops what no box tree holds: decoded images and remembered failures.
void ImageCache::drop_unused() {
  for (auto it = m_images.begin(); it != m_images.end();) {
    if (it->second && it->second->m_users > 0) {
      ++it;
      continue;
    }
    if (it->second) m_bytes -= size_t(it->second->width()) * size_t(it->second->height()) * 4;
    it = m_images.erase(it);
  }
}

const Image* ImageCache::load(const std::string& path) {
  if (path.empty()) return nullptr;
  if (auto found = m_images.find(path); found != m_images.end()) return found->second.get();
  if (m_bytes > kUnusedBudgetBytes) drop_unused();
  std::unique_ptr<Image> image;
  GError* error = nullptr;
  // A GIF gives its first frame this way, as a still image should.
  std::unique_ptr<GdkPixbuf, PixbufDeleter> pixbuf(gdk_pixbuf_new_from_file(dom::host_file_name(path).c_str(), &error));
  if (pixbuf) image = image_from_pixbuf(pixbuf.get());
  if (error) g_error_free(error);
  if (image) m_bytes += size_t(image->width()) * size_t(image->height()) * 4;
  return m_images.emplace(path, std::move(image)).first->second.get();
}

}  // namespace paint
