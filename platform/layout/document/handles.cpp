/*
 * Gives each document a continuous run of handle numbers and turns a handle back into its element.
 * Everything shares one table, which also counts how often callers hold each element and each
 * document. A document replaced while it is held moves into the table through retire_document, and
 * the unuse_element call that drops its last hold destroys it.
 */
#include "document/handles.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "document/dom.h"

namespace dom {

namespace {

struct HandleBlock {
  HELEMENT first;
  uint32_t count;
  const Document* document;
  bool retired;  // replaced: only held elements still answer
};

struct HandleTable {
  HELEMENT next_handle = 1;
  bool wrapped = false;                                     // the space ran out once: every number has been issued
  std::vector<HandleBlock> blocks;                          // of existing documents, sorted by first handle
  std::unordered_map<HELEMENT, uint32_t> use_counts;        // held elements only
  std::unordered_map<const Document*, uint32_t> held_uses;  // sum of use counts per document
  std::vector<std::unique_ptr<Document>> retired;           // replaced, still held
};

// Never destroyed: documents held by the engine's per-window state are torn
// down by static destructors at exit and still unregister their handles.
HandleTable& table() {
  static HandleTable& t = *new HandleTable;
  return t;
}

// upper_bound finds the first block that starts after the handle, so the one before it is the only
// candidate. With blocks of 10 from 1 and 5 from 20, handle 12 lands on the first, but 12 - 1 is
// not below 10, so the result is null. The pointer is good only until the block list changes.
HandleBlock* find_block(HELEMENT handle) {
  auto& blocks = table().blocks;
  auto it = std::upper_bound(blocks.begin(), blocks.end(), handle,
                             [](HELEMENT h, const HandleBlock& b) { return h < b.first; });
  if (it == blocks.begin()) return nullptr;
  --it;
  return handle - it->first < it->count ? &*it : nullptr;
}

void destroy_if_retired(const Document* document) {
  auto& retired = table().retired;
  auto it = std::find_if(retired.begin(), retired.end(),
                         [&](const std::unique_ptr<Document>& d) { return d.get() == document; });
  if (it == retired.end()) return;
  // Taken out of the list first, so the entry is already gone when the document's destructor runs
  // at the end of this function and calls unregister_handle_block.
  std::unique_ptr<Document> doomed = std::move(*it);
  retired.erase(it);
}

}  // namespace

ResolvedHandle resolve_handle(HELEMENT handle) {
  if (handle == 0) return {HandleState::Null, nullptr};
  // Once numbering has wrapped, next_handle no longer separates issued numbers from unissued ones,
  // so unknown handles are then reported as Gone.
  if (!table().wrapped && handle >= table().next_handle) return {HandleState::NeverIssued, nullptr};
  const HandleBlock* block = find_block(handle);
  if (!block || (block->retired && table().use_counts.count(handle) == 0)) return {HandleState::Gone, nullptr};
  return {HandleState::Live, block->document->element_by_handle(handle)};
}

// The first handle of count free numbers from `from` on, between the live
// blocks and below UINT32_MAX; 0 when they do not fit.
static HELEMENT find_free_range(HELEMENT from, uint32_t count) {
  // With blocks 1 to 10 and 21 to 25, asking for 10 from 1 moves start to 11 and fits the gap
  // exactly; asking for 11 moves it on to 26.
  HELEMENT start = from;
  for (const HandleBlock& b : table().blocks) {
    if (b.first + b.count <= start) continue;
    // The first test keeps the subtraction from wrapping when start lies inside this block.
    if (b.first >= start && b.first - start >= count) break;
    start = b.first + b.count;
  }
  // Written as a subtraction because start + count could overflow.
  return count <= UINT32_MAX - start ? start : 0;
}

HELEMENT register_handle_block(Document& document, uint32_t count) {
  HandleTable& t = table();
  if (count == 0) return 0;
  HELEMENT first = find_free_range(t.next_handle, count);
  if (first == 0) {
    // No room is left above, so the search starts over at 1 and can take numbers that existing
    // documents do not use.
    first = find_free_range(1, count);
    if (first == 0) return 0;
    t.wrapped = true;
  }
  t.next_handle = first + count;
  // The list must stay sorted by first handle, as both find_block and find_free_range depend on
  // it.
  auto at = std::upper_bound(t.blocks.begin(), t.blocks.end(), first,
                             [](HELEMENT h, const HandleBlock& b) { return h < b.first; });
  t.blocks.insert(at, {first, count, &document, false});
  return first;
}

void skip_handles(uint32_t count) {
  HandleTable& t = table();
  // Stops at UINT32_MAX instead of overflowing; the next registration then finds no room there and
  // starts over at 1.
  t.next_handle = count < UINT32_MAX - t.next_handle ? t.next_handle + count : UINT32_MAX;
}

void unregister_handle_block(const Document& document) {
  HandleTable& t = table();
  HELEMENT first = document.first_handle();
  auto it = std::find_if(t.blocks.begin(), t.blocks.end(), [&](const HandleBlock& b) { return b.first == first; });
  if (it == t.blocks.end()) return;
  // Without holds there are no use counts to clear, so the pass over every handle is skipped.
  // Counts left behind would attach to a later document given the same numbers.
  if (t.held_uses.erase(&document) != 0) {
    for (uint32_t i = 0; i < it->count; ++i) t.use_counts.erase(first + i);
  }
  t.blocks.erase(it);
}

int use_element(HELEMENT handle) {
  ResolvedHandle r = resolve_handle(handle);
  if (r.state == HandleState::NeverIssued) return HLDOM_INVALID_HANDLE;
  if (r.state != HandleState::Live) return HLDOM_OK;
  // Both counts go up together; unuse_element relies on this when it looks up the document's entry
  // without checking that it exists.
  ++table().use_counts[handle];
  ++table().held_uses[&r.element->document()];
  return HLDOM_OK;
}

int unuse_element(HELEMENT handle) {
  ResolvedHandle r = resolve_handle(handle);
  if (r.state == HandleState::NeverIssued) return HLDOM_INVALID_HANDLE;
  if (r.state != HandleState::Live) return HLDOM_OK;
  HandleTable& t = table();
  auto count = t.use_counts.find(handle);
  // Letting go of an element that nobody holds changes nothing, so the document's total stays
  // right.
  if (count == t.use_counts.end()) return HLDOM_OK;
  if (--count->second == 0) t.use_counts.erase(count);
  const Document* document = &r.element->document();
  auto held = t.held_uses.find(document);
  // Two holds on one element and one on another make 3, so the third release gets here. The
  // document may be destroyed below and must not be touched afterwards.
  if (--held->second == 0) {
    t.held_uses.erase(held);
    destroy_if_retired(document);
  }
  return HLDOM_OK;
}

void retire_document(std::unique_ptr<Document> document) {
  // A document that nobody holds is destroyed on return, as this function owns it.
  if (!document || table().held_uses.count(document.get()) == 0) return;
  if (HandleBlock* block = find_block(document->first_handle())) block->retired = true;
  table().retired.push_back(std::move(document));
}

bool is_retired(const Document& document) {
  const HandleBlock* block = find_block(document.first_handle());
  // A document without a block, such as one that never got handles, counts as retired too.
  return !block || block->retired;
}

}  // namespace dom
