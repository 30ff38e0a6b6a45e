/*
 * Checks when dom::limit_nesting leaves a page alone, reported by an empty optional, and when it
 * returns a shortened copy. The full page is then given to dom::parse_html as well, which must
 * still build a tree of bounded size. repeat() generates the large pages.
 */
#include "document/nesting_limit.h"

#include <gtest/gtest.h>

#include "document/parser.h"

namespace {

std::string repeat(std::string_view s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Pages of ordinary depth, however sloppy, pass through untouched.
TEST(NestingLimit, LeavesOrdinaryPagesAlone) {
  // Size alone is no reason to cut: 100000 closed divs in a row are never more than one deep, and
  // tags inside a script or a comment do not count.
  const std::string pages[] = {
      "<div><p>a<p>b</div>",
      repeat("<p>unclosed paragraph<li>item<td>cell", 5000),
      repeat("<div>", 1000) + repeat("</div>", 1000),
      repeat("<div></div>", 100000),
      "<script>" + repeat("<div>", 5000) + "</SCRIPT>",
      repeat("<div title='a > b'>", 1000),
      repeat("<img src=x><br>", 5000),
      repeat("<b class=c>bold</b>", 5000),
      "<!-- " + repeat("<div>", 5000) + " -->",
  };
  for (const std::string& page : pages) EXPECT_FALSE(dom::limit_nesting(page)) << page.substr(0, 60);
}

TEST(NestingLimit, DropsStartTagsNestedTooDeep) {
  // The + 3 leaves room for html, head and body.
  struct Case {
    const char* name;
    std::string page;
    size_t max_elements;  // the parsed DOM has no more than this
  } cases[] = {
      {"divs", repeat("<div>", 200000), dom::kMaxOpenElements + 3},
      {"quoted '>' in attributes", repeat("<span title='>'>", 100000), dom::kMaxOpenElements + 3},
      {"formatting", repeat("<p><b class=x>", 20000) + "x", 20000 * (dom::kMaxOpenFormattingElements + 2)},
  };
  for (const Case& c : cases) {
    std::optional<std::string> limited = dom::limit_nesting(c.page);
    ASSERT_TRUE(limited) << c.name;
    EXPECT_LT(limited->size(), c.page.size()) << c.name;
    auto document = dom::parse_html(c.page);
    ASSERT_TRUE(document) << c.name;
    EXPECT_LE(document->elements().size(), c.max_elements) << c.name;
  }
}

// Text after the dropped tags stays in the page.
TEST(NestingLimit, KeepsTheTextOfDroppedElements) {
  std::optional<std::string> limited = dom::limit_nesting(repeat("<div>", 2000) + "end");
  ASSERT_TRUE(limited);
  // Start tags are kept up to the limit and the later ones of the 2000 are dropped.
  EXPECT_EQ(*limited, repeat("<div>", dom::kMaxOpenElements) + "end");
}

}  // namespace
