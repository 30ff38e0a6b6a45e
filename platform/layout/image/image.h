// Decoded images, ready to paint: PNG, JPEG, GIF (first frame), BMP and
// whatever else gdk-pixbuf reads, turned once into a Cairo image surface.
//
// Images are shared by path for the process: a game shows the same
// pictures page after page. A file that is missing or does not decode is
// remembered as such, so each page costs one look-up and no error.
//
// A picture is read only from a regular file, and its size is taken from
// its header first: one of more than kMaxPixels pixels is not decoded and
// shows as missing, with its alt text.
//
// Box trees retain the images they show and release them when they go.
// Once the decoded images nobody retains pass a budget, they are dropped
// (and decoded again if a later page wants them), so a long game does not
// keep every picture it ever showed.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace paint {

constexpr uint64_t kMaxPixels = uint64_t(64) << 20;  // 64 megapixels, 8192 x 8192

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

class Image {
 public:
  Image(SurfacePtr surface, int width, int height) : m_surface(std::move(surface)), m_width(width), m_height(height) {}
  int width() const { return m_width; }
  int height() const { return m_height; }
  cairo_surface_t* surface() const { return m_surface.get(); }

 private:
  friend class ImageCache;
  SurfacePtr m_surface;
  int m_width;
  int m_height;
  int m_users = 0;  // box trees that hold it
};

class ImageCache {
 public:
  static ImageCache& the();
  // The image at this file path, or null when it cannot be read. Valid
  // until the next load unless retained.
  const Image* load(const std::string& path);
  void retain(const Image*);
  void release(const Image*);
  // The decoded size of the images held, retained or not.
  size_t decoded_bytes() const { return m_bytes; }

 private:
  void drop_unused();

  static constexpr size_t kUnusedBudgetBytes = 64u << 20;
  std::unordered_map<std::string, std::unique_ptr<Image>> m_images;  // null: failed
  size_t m_bytes = 0;                                                // decoded size of every image held
};

}  // namespace paint
