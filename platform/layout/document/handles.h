// Element handles: the 32-bit numbers by which the player names elements.
//
// Each document takes one contiguous block of handles when it is built
// (its first handle plus an element's document-order number), and handles
// are not reused until the 32-bit space runs out. So a number answers in
// one of three ways:
//   - inside the block of a document that still exists: that element;
//   - below the next free handle but in no such block: an element whose
//     document is gone, which answers as handle 0 does;
//   - 0, or never issued.
// A session that loads pages for days (a page of thousands of elements
// redrawn on every timer tick) can spend all four billion numbers. Then
// the blocks start again from the lowest gap between the blocks of the
// documents still alive; from then on every number counts as issued, and
// one that a game kept from long ago may name an element of a newer page.
// A replaced document is retired here rather than destroyed while any of
// its elements is held with HTMLayout_UseElement: the held elements stay
// readable, every other element of it answers as gone, and the last
// release destroys the document.
#pragma once

#include <cstdint>
#include <memory>

#include "htmlayout.h"

namespace dom {

class Document;
class Element;

enum class HandleState { Null, Live, Gone, NeverIssued };

struct ResolvedHandle {
  HandleState state;
  Element* element;  // set when state is Live
};

ResolvedHandle resolve_handle(HELEMENT handle);

// Takes a block of count handles for a new document and records it; 0 when
// the 32-bit handle space is spent.
HELEMENT register_handle_block(Document& document, uint32_t count);
// Called by the document's destructor.
void unregister_handle_block(const Document& document);
// Moves the next free handle on by count, as if documents of that many
// elements had come and gone; lets tests reach the end of the handle space.
void skip_handles(uint32_t count);

// Use counts. Using or releasing handle 0 or a gone element succeeds and
// does nothing; releasing an element that is not held does nothing.
int use_element(HELEMENT handle);
int unuse_element(HELEMENT handle);

// The document is no longer shown: destroyed now, or once the last of its
// held elements is released.
void retire_document(std::unique_ptr<Document> document);
// Whether the document was replaced (and lives on only for held elements).
bool is_retired(const Document& document);

}  // namespace dom
