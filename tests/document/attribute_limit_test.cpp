#include "document/attribute_limit.h"

#include <gtest/gtest.h>

#include "document/parser.h"

namespace {

std::string attributes(size_t first, size_t count, const char* format = " a%zu=%zu") {
  std::string out;
  char buffer[64];
  for (size_t i = first; i < first + count; ++i) {
    std::snprintf(buffer, sizeof buffer, format, i, i);
    out += buffer;
  }
  return out;
}

const dom::Element* element_by_id(const dom::Document& document, std::string_view id) {
  for (const dom::Element* e : document.elements())
    if (e->id() == id) return e;
  return nullptr;
}

// A tag with more attributes than gumbo is given at once keeps all of
// them, in order, each name once, values decoded as the parser decodes.
TEST(AttributeLimit, KeepsEveryAttributeOfALongTag) {
  struct Case {
    const char* name;
    std::string tag;
    size_t count;  // attributes of #x
    std::vector<std::pair<std::string, std::string>> holds;
  } cases[] = {
      {"many", "<p id=x" + attributes(0, 50000) + ">", 50001, {{"a0", "0"}, {"a256", "256"}, {"a49999", "49999"}}},
      {"quoted, with '>' and entities",
       "<p id=x" + attributes(0, 300, " a%zu='>%zu&amp;'") + ">",
       301,
       {{"a299", ">299&"}}},
      {"a name repeated across groups keeps its first value",
       "<p id=x A=first" + attributes(0, 600) + " a=second A0=again>",
       602,
       {{"A", "first"}, {"a0", "0"}}},
      {"self-closing svg", "<svg><rect id=x" + attributes(0, 400) + " /><circle id=y /></svg>", 401, {{"a399", "399"}}},
      {"without spaces after quotes",
       "<p id=x" + attributes(0, 300, " a%zu=\"%zu\"") + "b=\"c\"d=\"e\">",
       303,
       {{"d", "e"}}},
  };
  for (const Case& c : cases) {
    std::vector<dom::MoreAttributes> set_aside;
    ASSERT_TRUE(dom::set_aside_attributes(c.tag, set_aside)) << c.name;
    auto document = dom::parse_html("<!DOCTYPE html>" + c.tag + "after");
    ASSERT_TRUE(document) << c.name;
    const dom::Element* x = element_by_id(*document, "x");
    ASSERT_TRUE(x) << c.name;
    EXPECT_EQ(x->attributes().size(), c.count) << c.name;
    for (auto& [name, value] : c.holds) {
      const std::string* found = x->attribute(name);
      ASSERT_TRUE(found) << c.name << ": " << name;
      EXPECT_EQ(*found, value) << c.name << ": " << name;
    }
    for (const dom::Attribute& a : x->attributes()) EXPECT_NE(a.name, dom::kMoreAttributesMarker) << c.name;
  }
}

// Pages whose tags are short, and long "tags" in text that is no markup,
// pass through untouched.
TEST(AttributeLimit, LeavesOtherPagesAlone) {
  const std::string pages[] = {
      "<p id=x" + attributes(0, dom::kAttributesPerTag - 1) + ">",
      "<script>var s = '<p" + attributes(0, 1000) + ">';</script>",
      "<!-- <p" + attributes(0, 1000) + "> -->",
      "<textarea><p" + attributes(0, 1000) + "></textarea>",
  };
  for (const std::string& page : pages) {
    std::vector<dom::MoreAttributes> set_aside;
    EXPECT_FALSE(dom::set_aside_attributes(page, set_aside)) << page.substr(0, 60);
  }
}

// An end tag's attributes mean nothing; a tag the page's end cuts off is
// dropped by the parser either way.
TEST(AttributeLimit, EndTagsAndCutOffTagsGetNoMarker) {
  std::vector<dom::MoreAttributes> set_aside;
  std::optional<std::string> cut =
      dom::set_aside_attributes("<p>a</p" + attributes(0, 1000) + "><p" + attributes(0, 1000), set_aside);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->find(dom::kMoreAttributesMarker), cut->rfind(dom::kMoreAttributesMarker));
  auto document = dom::parse_html(*cut);
  ASSERT_TRUE(document);
  EXPECT_EQ(document->elements().size(), 4u);  // html, head, body, p
}

}  // namespace
