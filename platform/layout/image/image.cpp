#include "image/image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <unistd.h>

#include <cerrno>

#include "document/page_file.h"

namespace paint {

ImageCache& ImageCache::the() {
  static ImageCache cache;
  return cache;
}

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

// The loader tells the size from the header, before it allocates the
// pixels: a size of 0 x 0 makes it stop there, as gdk_pixbuf_get_file_info
// does.
static void refuse_too_many_pixels(GdkPixbufLoader* loader, int width, int height, gpointer too_big) {
  if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > kMaxPixels) {
    *static_cast<bool*>(too_big) = true;
    gdk_pixbuf_loader_set_size(loader, 0, 0);
  }
}

// The picture in the file, or null when the file is missing, is no
// regular file, cannot be decoded, or has more than kMaxPixels pixels. A
// GIF gives its first frame, as a still image should.
static GdkPixbuf* decode_picture(const std::string& path) {
  int fd = dom::open_page_file(path);
  if (fd < 0) return nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  bool too_big = false;
  g_signal_connect(loader, "size-prepared", G_CALLBACK(refuse_too_many_pixels), &too_big);
  bool ok = true;
  guchar buffer[65536];
  while (ok && !too_big) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = gdk_pixbuf_loader_write(loader, buffer, size_t(n), nullptr);
  }
  close(fd);
  ok = gdk_pixbuf_loader_close(loader, nullptr) && ok && !too_big;
  GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (pixbuf) g_object_ref(pixbuf);
  g_object_unref(loader);
  return pixbuf;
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
  if (GdkPixbuf* pixbuf = decode_picture(path)) {
    image = image_from_pixbuf(pixbuf);
    g_object_unref(pixbuf);
  }
  if (image) m_bytes += size_t(image->width()) * size_t(image->height()) * 4;
  return m_images.emplace(path, std::move(image)).first->second.get();
}

}  // namespace paint
