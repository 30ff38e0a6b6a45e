/*
 * Runs a page through litehtml, with Pango measuring and drawing the text and Cairo painting the
 * rest. Building a Page parses the HTML and lays it out, during which litehtml calls the container
 * back for fonts, text widths and image sizes. Drawing first stores the caller's Cairo context in
 * the container, because the painting callbacks use that stored context and ignore the handle
 * litehtml passes them. Fonts and images come from the engine's own caches, so both sides of the
 * benchmark share that work.
 */
#include "litehtml_container.h"

#include <litehtml.h>
#include <pango/pangocairo.h>

#include <unordered_map>

#include "font/font.h"
#include "image/image.h"

namespace litehtml_bench {

// The rules of a browser's default style sheet that the benchmark pages
// need; litehtml's package ships none.
static const char* kMasterCss = R"(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre { display: block }
li { display: list-item }
head, script, style, title { display: none }
table { display: table; border-spacing: 2px }
tr { display: table-row; vertical-align: middle }
thead { display: table-header-group } tbody { display: table-row-group } tfoot { display: table-footer-group }
td, th { display: table-cell; vertical-align: inherit; padding: 1px }
th { font-weight: bold; text-align: center }
caption { display: table-caption; text-align: center }
body { margin: 8px }
h1 { font-size: 2em; margin: .67em 0 } h2 { font-size: 1.5em; margin: .83em 0 } h3 { font-size: 1.17em; margin: 1em 0 }
h1, h2, h3, h4, h5, h6, b, strong { font-weight: bold }
p, blockquote, ul, ol, dl { margin: 1em 0 }
ol, ul { padding-left: 40px } ul { list-style-type: disc } ol { list-style-type: decimal }
i, cite, em, var, address { font-style: italic }
pre, tt, code, kbd, samp { font-family: monospace; white-space: pre }
u, ins { text-decoration: underline } s, strike, del { text-decoration: line-through }
a { color: #0000ee; text-decoration: underline }
hr { border: 1px inset; margin: .5em auto }
img { display: inline-block }
)";

// Answers litehtml's questions about the outside world and paints what it asks for. The empty
// overrides only satisfy the interface.
class Container : public litehtml::document_container {
 public:
  int width = 800, height = 600;
  // Borrowed, and null until Page::draw sets it. Measuring does not need it, so layout can run
  // before there is anything to draw on.
  cairo_t* cr = nullptr;

  // The handle given to litehtml is the address of the cached Font itself, so that object must
  // stay in place as long as the document uses it.
  litehtml::uint_ptr create_font(const litehtml::tchar_t* face, int size, int weight, litehtml::font_style italic,
                                 unsigned int, litehtml::font_metrics* fm) override {
    const layout::Font& font = layout::FontCache::the().font(
        {face ? face : "serif", float(size), weight,
         italic == litehtml::fontStyleItalic ? layout::FontStyle::Italic : layout::FontStyle::Normal});
    if (fm) {
      // litehtml works in whole pixels here, and the casts drop any fraction: 14.8 would become
      // 14.
      fm->ascent = int(font.metrics.ascent);
      fm->descent = int(font.metrics.descent);
      fm->height = int(font.metrics.line_spacing());
      fm->x_height = int(font.metrics.x_height);
      fm->draw_spaces = false;
    }
    return reinterpret_cast<litehtml::uint_ptr>(&font);
  }
  // Nothing to free: the handle points into the font cache, and m_layouts may still hold a layout
  // under it.
  void delete_font(litehtml::uint_ptr) override {}
  // Keeps one Pango layout per font, made on first use, instead of a new one for each piece of
  // text. The layout still holds the text of its last user, so every caller must set its own text
  // first.
  PangoLayout* layout_for(litehtml::uint_ptr font) {
    auto& slot = m_layouts[font];
    if (!slot) {
      slot.reset(pango_layout_new(layout::FontCache::the().context()));
      pango_layout_set_font_description(slot.get(), reinterpret_cast<const layout::Font*>(font)->description.get());
    }
    return slot.get();
  }
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override {
    PangoLayout* layout = layout_for(font);
    pango_layout_set_text(layout, text, -1);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    // Pango counts 1024 units to a pixel, and the width is rounded up so that the box is not
    // narrower than its text: 10,240 units give 10 pixels, 10,241 give 11.
    return (logical.width + PANGO_SCALE - 1) / PANGO_SCALE;
  }
  void draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr font, litehtml::web_color color,
                 const litehtml::position& pos) override {
    PangoLayout* layout = layout_for(font);
    pango_layout_set_text(layout, text, -1);
    cairo_set_source_rgba(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0);
    // Pango puts the layout's top left corner at the current point, so the ascent must not be
    // added to pos.y.
    cairo_move_to(cr, pos.x, pos.y);
    pango_cairo_show_layout(cr, layout);
  }
  // Multiplies first because this is integer arithmetic: 12pt gives 1152 / 72 = 16, whereas 96 /
  // 72 alone would already be cut to 1.
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return "serif"; }
  // Draws a filled black disc for any marker type. The end angle 6.3 is just over two pi, which
  // closes the circle.
  void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_arc(cr, marker.pos.x + marker.pos.width / 2.0, marker.pos.y + marker.pos.height / 2.0, marker.pos.width / 2.0,
              0, 6.3);
    cairo_fill(cr);
  }
  // Relative paths are taken from KESTRO_PAGES_DIR, the folder the engine's parser is given too; a
  // path starting with a slash is used as it is. The result can be null, so callers check it.
  const paint::Image* image(const litehtml::tchar_t* src) {
    std::string path = src ? src : "";
    if (!path.empty() && path[0] != '/') path = std::string(KESTRO_PAGES_DIR) + "/" + path;
    return paint::ImageCache::the().load(path);
  }
  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t*, bool) override { image(src); }
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*, litehtml::size& size) override {
    const paint::Image* loaded = image(src);
    // An image that did not load takes no space.
    size.width = loaded ? loaded->width() : 0;
    size.height = loaded ? loaded->height() : 0;
  }
  // litehtml sends the pictures of img elements through here as well as CSS backgrounds. Zero
  // alpha means there is no colour to fill. An image is painted once, at its own size.
  void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override {
    if (bg.color.alpha) {
      cairo_set_source_rgba(cr, bg.color.red / 255.0, bg.color.green / 255.0, bg.color.blue / 255.0,
                            bg.color.alpha / 255.0);
      cairo_rectangle(cr, bg.border_box.x, bg.border_box.y, bg.border_box.width, bg.border_box.height);
      cairo_fill(cr);
    }
    if (!bg.image.empty())
      if (const paint::Image* loaded = image(bg.image.c_str())) {
        cairo_set_source_surface(cr, loaded->surface(), bg.position_x, bg.position_y);
        cairo_paint(cr);
      }
  }
  // Each side is a plain filled rectangle inside the border box. Left and right come last and so
  // cover the corners. For a box from y 20 with height 25 and a 1 pixel bottom border, the strip
  // starts at 45 - 1 = 44.
  void draw_borders(litehtml::uint_ptr, const litehtml::borders& borders, const litehtml::position& pos,
                    bool) override {
    auto side = [&](const litehtml::border& b, double x, double y, double w, double h) {
      if (b.width <= 0 || b.style == litehtml::border_style_none) return;
      cairo_set_source_rgb(cr, b.color.red / 255.0, b.color.green / 255.0, b.color.blue / 255.0);
      cairo_rectangle(cr, x, y, w, h);
      cairo_fill(cr);
    };
    side(borders.top, pos.x, pos.y, pos.width, borders.top.width);
    side(borders.bottom, pos.x, pos.bottom() - borders.bottom.width, pos.width, borders.bottom.width);
    side(borders.left, pos.x, pos.y, borders.left.width, pos.height);
    side(borders.right, pos.right() - borders.right.width, pos.y, borders.right.width, pos.height);
  }
  void set_caption(const litehtml::tchar_t*) override {}
  void set_base_url(const litehtml::tchar_t*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
  void set_cursor(const litehtml::tchar_t*) override {}
  // Only ASCII letters change, so the bytes of a UTF-8 Cyrillic letter pass through intact.
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
    if (tt == litehtml::text_transform_uppercase)
      for (char& c : text) c = char(g_ascii_toupper(c));
  }
  void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
  void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
  void del_clip() override {}
  void get_client_rect(litehtml::position& client) const override { client = {0, 0, width, height}; }
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    // Null tells litehtml to build its own element for the tag.
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = width;
    media.height = media.device_height = height;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    // Matches the 96 dots per inch that pt_to_px assumes.
    media.resolution = 96;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "en";
    culture = "";
  }

 private:
  struct LayoutDeleter {
    // A PangoLayout is a GObject, so the reference taken by pango_layout_new is dropped with
    // g_object_unref.
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
  };
  std::unordered_map<litehtml::uint_ptr, std::unique_ptr<PangoLayout, LayoutDeleter>> m_layouts;
};

// The order matters: members are destroyed last to first, so the document goes while the
// container, which it calls to delete its fonts, still exists.
struct Page::State {
  Container container;
  litehtml::context context;
  litehtml::document::ptr document;
};

// The size and the master style sheet must be set before the document is created, as parsing
// already applies styles and asks the container for media features.
Page::Page(const std::string& html, int width, int height) : m_state(std::make_unique<State>()) {
  m_state->container.width = width;
  m_state->container.height = height;
  m_state->context.load_master_stylesheet(kMasterCss);
  m_state->document = litehtml::document::createFromUTF8(html.c_str(), &m_state->container, &m_state->context);
  m_state->document->render(width);
}

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares it.
Page::~Page() = default;

// The container's width changes along with the layout width, so that get_client_rect and the
// layout agree. The page is not parsed again.
void Page::render(int width) {
  m_state->container.width = width;
  m_state->document->render(width);
}

// The context must stay valid for the whole call. The null handle is harmless to the callbacks,
// which read container.cr, and the clip limits drawing to the viewport.
void Page::draw(cairo_t* cr) {
  m_state->container.cr = cr;
  litehtml::position clip{0, 0, m_state->container.width, m_state->container.height};
  m_state->document->draw(0, 0, 0, &clip);
}

int Page::height() const { return m_state->document->height(); }

}  // namespace litehtml_bench
