// The page as a screen reader reads it: a tree of accessible nodes built
// from the box tree of the last layout, and the two things assistive
// technology may do to it besides clicking (which goes through the mouse).
//
// Nodes are what a reader names: the document, headings, paragraphs,
// links, controls, images, lists, tables and the blocks between them.
// Inline elements (span, b, i) are no nodes: their text is their block's.
// A node's text is what its lines show, generated content included and
// nothing that display: none or visibility: hidden hides; a node's
// children are the nodes inside it, so a paragraph's text holds the text
// of its links and the links are its children too.
#pragma once

#include "accessible.h"
#include "view/view.h"

namespace interact {

// The tree of the view's document, laid out at the window's size. A view
// without a document gives an empty document node.
win::AccessibleNode accessible_tree(api::View& view);

// Moves the focus to the element with this handle, as Tab does; false when
// it is not in the view's document or takes no focus.
bool focus_accessible_node(api::View& view, HELEMENT he);

// Selects characters start to end of a text control's text (the caret at
// end), focusing it first; false when it is no text control of the view.
bool select_accessible_text(api::View& view, HELEMENT he, int start, int end);

}  // namespace interact
