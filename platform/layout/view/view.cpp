#include "view/view.h"

#include <unordered_map>

#include "document/handles.h"
#include "layout/view_layout.h"
#include "winapi.h"

namespace api {

// Never destroyed: a process that ends with windows still open (an error in
// the script ends it from inside a handler) must not tear their documents
// and layouts down after the font and image caches they use are gone.
static std::unordered_map<HWND, std::unique_ptr<View>>& views() {
  static auto& table = *new std::unordered_map<HWND, std::unique_ptr<View>>;
  return table;
}

View::View(HWND window) : hwnd(window) {}

// Input and layout refer to the document, so they go before it.
View::~View() {
  input.reset();
  layout.reset();
  dom::retire_document(std::move(document));
}

View* find_view(HWND hwnd) {
  auto it = views().find(hwnd);
  return it == views().end() ? nullptr : it->second.get();
}

View& get_or_create_view(HWND hwnd) {
  auto& slot = views()[hwnd];
  if (!slot) slot = std::make_unique<View>(hwnd);
  return *slot;
}

void destroy_view(HWND hwnd) {
  // Take it out of the table first: destroying it must not find itself.
  auto it = views().find(hwnd);
  if (it == views().end()) return;
  std::unique_ptr<View> view = std::move(it->second);
  views().erase(it);
}

View* find_view_of(const dom::Document& document) {
  for (auto& [hwnd, view] : views())
    if (view->document.get() == &document) return view.get();
  return nullptr;
}

void replace_document(View& view, std::unique_ptr<dom::Document> document) {
  view.input.reset();
  view.layout.reset();
  dom::retire_document(std::move(view.document));
  view.document = std::move(document);
}

layout::ViewLayout* styled(View& view) {
  if (!view.document) return nullptr;
  if (!view.layout) view.layout = std::make_unique<layout::ViewLayout>(*view.document);
  return view.layout.get();
}

layout::ViewLayout* laid_out(View& view) {
  if (!styled(view)) return nullptr;
  RECT client{};
  GetClientRect(view.hwnd, &client);
  view.layout->layout(client.right - client.left, client.bottom - client.top);
  return view.layout.get();
}

}  // namespace api
