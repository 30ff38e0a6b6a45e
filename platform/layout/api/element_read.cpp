// The operations that read an element: references, attributes, texts, id.
#include "api/element_lookup.h"
#include "document/decode.h"
#include "document/handles.h"
#include "document/serialize.h"
#include "document/text_content.h"
#include "htmlayout.h"

using api::lookup_element;

int HTMLayout_UseElement(HELEMENT he) { return dom::use_element(he); }

int HTMLayout_UnuseElement(HELEMENT he) { return dom::unuse_element(he); }

int HTMLayoutGetAttributeCount(HELEMENT he, UINT* count) {
  if (!count) return HLDOM_INVALID_PARAMETER;
  *count = 0;
  auto [result, element] = lookup_element(he);
  if (element) *count = UINT(element->attributes().size());
  return result;
}

// The name is the element's own string, valid while the element lives; the
// value, when asked for, is valid until the next attribute call on it.
int HTMLayoutGetNthAttribute(HELEMENT he, UINT n, LPCSTR* name, LPCWSTR* value) {
  if (!name) return HLDOM_INVALID_PARAMETER;
  *name = "";
  if (value) *value = nullptr;
  auto [result, element] = lookup_element(he);
  if (!element) return result;
  if (n >= element->attributes().size()) return HLDOM_INVALID_PARAMETER;
  const dom::Attribute& attribute = element->attributes()[n];
  *name = attribute.name.c_str();
  if (value) {
    std::u16string& text = element->handed_out().attribute;
    text = dom::utf8_to_utf16(attribute.value);
    *value = text.c_str();
  }
  return HLDOM_OK;
}

int HTMLayoutGetAttributeByName(HELEMENT he, LPCSTR name, LPCWSTR* value) {
  if (!name || !value) return HLDOM_INVALID_PARAMETER;
  *value = nullptr;
  auto [result, element] = lookup_element(he);
  if (!element) return result;
  const std::string* found = element->attribute(name);
  if (!found) return HLDOM_OK;
  std::u16string& text = element->handed_out().attribute;
  text = dom::utf8_to_utf16(*found);
  *value = text.c_str();
  return HLDOM_OK;
}

// Texts are kept on the element until the next text call on it.
static int hand_out_utf8(HELEMENT he, LPCSTR* out, std::string (*make)(const dom::Element&)) {
  if (!out) return HLDOM_INVALID_PARAMETER;
  *out = "";
  auto [result, element] = lookup_element(he);
  if (!element) return result;
  std::string& text = element->handed_out().utf8;
  text = make(*element);
  *out = text.c_str();
  return HLDOM_OK;
}

int HTMLayoutGetElementInnerText(HELEMENT he, LPCSTR* utf8) { return hand_out_utf8(he, utf8, dom::inner_text); }

int HTMLayoutGetElementHtml(HELEMENT he, LPCSTR* utf8, BOOL outer) {
  return hand_out_utf8(he, utf8, outer ? dom::outer_html : dom::inner_html);
}

int HTMLayoutGetElementUID(HELEMENT he, UINT* uid) {
  if (!uid) return HLDOM_INVALID_PARAMETER;
  *uid = 0;
  auto [result, element] = lookup_element(he);
  if (element) *uid = element->uid();
  return result;
}
