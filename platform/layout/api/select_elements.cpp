// Element queries: HTMLayoutSelectElements and HTMLayoutSelectParent.
#include "api/element_lookup.h"
#include "css/selector.h"
#include "document/handles.h"
#include "htmlayout.h"

// One past the last element of the subtree of e, in document order.
static uint32_t subtree_end(const dom::Element& e) {
  for (const dom::Element* a = &e; a; a = a->parent())
    if (const dom::Element* next = a->next_element_sibling()) return next->document_order();
  return uint32_t(e.document().elements().size());
}

// Visits the descendants of he that match, in document order; :root in the
// selector means he. The callback may load a new page into the window: he
// is held so that the old document outlives the walk, and the walk ends
// there, as the rest of the old page's elements now answer as gone.
int HTMLayoutSelectElements(HELEMENT he, LPCSTR selector, HTMLayoutElementCallback callback, LPVOID param) {
  if (!selector || !callback) return HLDOM_INVALID_PARAMETER;
  css::SelectorList list = css::parse_selector_list(selector);
  if (!list.is_valid()) return HLDOM_INVALID_PARAMETER;
  auto [result, scope] = api::lookup_element(he);
  if (!scope) return result;

  dom::use_element(he);
  const auto& elements = scope->document().elements();
  const dom::Document& document = scope->document();
  bool was_retired = dom::is_retired(document);
  css::MatchCache cache;
  for (uint32_t i = scope->document_order() + 1, end = subtree_end(*scope); i < end; ++i) {
    const dom::Element& candidate = *elements[i];
    if (!css::matches_any(list, candidate, scope, &cache)) continue;
    if (callback(candidate.handle(), param) || dom::is_retired(document) != was_retired) break;
  }
  dom::unuse_element(he);
  return HLDOM_OK;
}

// Tests he itself, then its ancestors: all of them for depth 0, else at
// most depth elements counting he.
int HTMLayoutSelectParent(HELEMENT he, LPCSTR selector, UINT depth, HELEMENT* found) {
  if (!found) return HLDOM_INVALID_PARAMETER;
  *found = 0;
  if (!selector) return HLDOM_INVALID_PARAMETER;
  css::SelectorList list = css::parse_selector_list(selector);
  if (!list.is_valid()) return HLDOM_INVALID_PARAMETER;
  auto [result, element] = api::lookup_element(he);
  if (!element) return result;

  UINT tested = 0;
  css::MatchCache cache;
  for (const dom::Element* e = element; e && (depth == 0 || tested < depth); e = e->parent(), ++tested) {
    if (css::matches_any(list, *e, nullptr, &cache)) {
      *found = e->handle();
      break;
    }
  }
  return HLDOM_OK;
}
