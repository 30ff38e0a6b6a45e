// Building the box tree of a document (CSS 2.1 section 9.2 and 17.2.1).
#pragma once

#include <memory>
#include <vector>

#include "layout/box.h"

namespace dom {
class Document;
class Element;
}  // namespace dom
namespace style {
class StyleEngine;
}
namespace paint {
class Image;
}

namespace layout {

// Elements nested deeper than this get their boxes as children of the box
// at this depth, as Chromium's HTML parser attaches them (it stops nesting
// at 512). It keeps every recursive pass over the tree within the stack.
constexpr int kMaximumBoxTreeDepth = 512;

class BoxTree {
 public:
  static std::unique_ptr<BoxTree> build(const dom::Document&, const style::StyleEngine&);
  BoxTree() = default;
  ~BoxTree();
  BoxTree(const BoxTree&) = delete;
  BoxTree& operator=(const BoxTree&) = delete;

  // The box of the root element; null when the root is display: none.
  const Box* root() const { return m_root.get(); }
  // Every box, by index.
  const std::vector<const Box*>& boxes() const { return m_boxes; }
  // The principal box of an element (by document order), or null.
  const Box* box_of(const dom::Element&) const;

 private:
  friend class BoxTreeBuilder;
  std::unique_ptr<Box> m_root;
  std::vector<const Box*> m_boxes;
  std::vector<const Box*> m_box_of_element;
  std::vector<std::unique_ptr<style::ComputedStyle>> m_anonymous_styles;
  std::vector<const paint::Image*> m_images;  // retained while the tree lives
};

}  // namespace layout
