#include "style/ancestor_filter.h"

#include "document/dom.h"

namespace style {

uint32_t ancestor_name_hash(NameKind kind, std::string_view name) {
  // FNV-1a, seeded with the kind so that a tag and a class of the same
  // name do not collide.
  uint32_t h = 2166136261u;
  h = (h ^ uint8_t(kind)) * 16777619u;
  for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
  return h;
}

void AncestorFilter::update(const dom::Element& element, int delta) {
  update(ancestor_name_hash(NameKind::Tag, element.tag_name()), delta);
  if (!element.id().empty()) update(ancestor_name_hash(NameKind::Id, element.id()), delta);
  for (const std::string& name : element.class_names()) update(ancestor_name_hash(NameKind::Class, name), delta);
}

}  // namespace style
