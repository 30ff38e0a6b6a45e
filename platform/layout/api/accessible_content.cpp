// What the engine's windows answer to WM_GETOBJECT: their page as
// assistive technology reads it (accessible.h). One object a window, made
// when first asked for and dropped with the window.
#include "api/accessible_content.h"

#include <memory>
#include <unordered_map>

#include "interact/accessible_tree.h"
#include "view/view.h"

namespace api {

namespace {

class PageContent final : public win::AccessibleContent {
 public:
  explicit PageContent(HWND hwnd) : m_hwnd(hwnd) {}

  win::AccessibleNode tree() override {
    View* view = find_view(m_hwnd);
    if (!view || !view->document) {
      win::AccessibleNode empty;
      empty.role = win::AccessibleRole::Document;
      return empty;
    }
    return interact::accessible_tree(*view);
  }

  bool focus(uint32_t id) override {
    View* view = find_view(m_hwnd);
    return view && interact::focus_accessible_node(*view, HELEMENT(id));
  }

  bool select_text(uint32_t id, int start, int end) override {
    View* view = find_view(m_hwnd);
    return view && interact::select_accessible_text(*view, HELEMENT(id), start, end);
  }

 private:
  HWND m_hwnd;
};

std::unordered_map<HWND, std::unique_ptr<PageContent>>& contents() {
  static std::unordered_map<HWND, std::unique_ptr<PageContent>> by_window;
  return by_window;
}

}  // namespace

LRESULT accessible_object(HWND hwnd, LPARAM which) {
  if (LONG(which) != OBJID_CLIENT) return 0;
  std::unique_ptr<PageContent>& content = contents()[hwnd];
  if (!content) content = std::make_unique<PageContent>(hwnd);
  return LRESULT(static_cast<win::AccessibleContent*>(content.get()));
}

void drop_accessible_object(HWND hwnd) { contents().erase(hwnd); }

}  // namespace api
