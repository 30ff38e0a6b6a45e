// The engine's state for one window: its document, the event handlers
// attached to it, and the slots where layout and input keep their state.
//
// A View is made when a document is first loaded into a window and torn
// down when the window gets WM_NCDESTROY. Windows that never got a
// document have no View.
#pragma once

#include <memory>
#include <vector>

#include "document/dom.h"
#include "htmlayout.h"

namespace layout {
class ViewLayout;
}

namespace api {

// What input keeps for the view's current document (interact's ViewInput).
// Input sits above the view, so the view holds it through this base and
// drops it before the layout and the document it points into.
struct ViewInputState {
  virtual ~ViewInputState() = default;
};

struct AttachedHandler {
  LPELEMENT_EVENT_PROC proc;
  LPVOID tag;
  UINT subscription;  // HANDLE_* groups
};

struct View {
  explicit View(HWND window);
  ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  HWND hwnd;
  std::unique_ptr<dom::Document> document;
  // In attach order; they survive document reloads.
  std::vector<AttachedHandler> handlers;
  std::unique_ptr<layout::ViewLayout> layout;
  std::unique_ptr<ViewInputState> input;
};

// The window's View, or null when no document was ever loaded into it.
View* find_view(HWND hwnd);
// The window's View, made on first use.
View& get_or_create_view(HWND hwnd);
// Drops the window's View; its document lives on while elements of it are held.
void destroy_view(HWND hwnd);
// The View whose current document is this one, or null.
View* find_view_of(const dom::Document& document);

// Puts a new document into the view. Layout and input state belong to the
// old document and are dropped first; the old document lives on while
// elements of it are held.
void replace_document(View& view, std::unique_ptr<dom::Document> document);

// The window's layout as the engine's operations, its window procedure and
// input use it: made for the current document on first use, laid out at the
// window's client size. Null when the view has no document.
layout::ViewLayout* laid_out(View& view);
// The same with only the styles computed: no boxes are built and nothing
// is laid out yet.
layout::ViewLayout* styled(View& view);

}  // namespace api
