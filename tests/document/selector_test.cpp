/*
 * Runs selector text through the CSS parser and matches the result against trees built by
 * dom::parse_html. In the fixture tests select() turns a selector into one string, either the
 * matching ids or the position of the error, so good and bad selectors are checked with the same
 * kind of table. Other tests change element states or call the matcher directly with a scope or a
 * cache. The last two use deep chains of divs, where the amount of work matters as much as the
 * answer.
 */
#include "css/selector.h"

#include <gtest/gtest.h>

#include "document/dom.h"
#include "document/parser.h"

namespace {

// Every element that matters has an id; results list the ids of the
// matches in document order.
constexpr const char* kFixture = R"(<html id=root><head id=head></head><body id=body>
<div id=main class="box big" data-x="Hello World" lang="en-US" title="">
  <p id=p1 class=intro>First <a id=a1 href="#x">link</a></p>
  <p id=p2>Second</p>
  <span id=s1></span>
  <p id=p3 class=BIG><!-- only a comment --></p>
  <ul id=list><li id=l1>1</li><li id=l2>2</li><li id=l3>3</li><li id=l4>4</li><li id=l5>5</li></ul>
</div>
<form id=form>
  <input id=t1 type=text value=abc>
  <input id=c1 type=checkbox checked>
  <input id=c2 type=checkbox disabled>
  <select id=sel><option id=o1>A</option><option id=o2 selected>B</option></select>
  <a id=a2>no href</a>
  <custom-tag id=ct Foo=bar></custom-tag>
</form>
</body></html>)";

class SelectorTest : public testing::Test {
 protected:
  // A new tree for each test keeps states set by one test from showing up in another.
  void SetUp() override { m_document = dom::parse_html(kFixture); }

  // An empty result means a valid selector without a match; a refused one gives "error at" and a
  // byte offset counted from 0. Elements without an id are listed by tag name, so an unexpected
  // match cannot go unseen.
  std::string select(std::string_view text) {
    css::SelectorList list = css::parse_selector_list(text);
    if (!list.is_valid()) return "error at " + std::to_string(list.error->position);
    std::string out;
    for (const dom::Element* e : m_document->elements()) {
      if (!css::matches_any(list, *e)) continue;
      if (!out.empty()) out += ' ';
      out += e->id().empty() ? e->tag_name() : e->id();
    }
    return out;
  }

  // Throws instead of returning null, so a mistyped id fails the test at once. The element stays
  // owned by m_document.
  dom::Element& by_id(std::string_view id) {
    for (dom::Element* e : m_document->elements())
      if (e->id() == id) return *e;
    throw std::runtime_error("no element");
  }

  std::unique_ptr<dom::Document> m_document;
};

struct SelectCase {
  const char* selector;
  const char* matches;
};

TEST_F(SelectorTest, MatchesTheFixture) {
  // Positions count from 1 and n from 0. 2n+3 gives 3 and 5; -n+2 gives 2 and 1; 3n-1 gives -1,
  // which is no child, then 2 and 5. The of-type forms count each tag separately, so
  // ":nth-of-type(1)" under main finds the first p, span and ul. Tag and attribute names ignore
  // case, ids and classes do not. A comment does not count as content, so p3 is empty.
  const SelectCase cases[] = {
      // Type, universal, id, class.
      {"li", "l1 l2 l3 l4 l5"},
      {"LI", "l1 l2 l3 l4 l5"},
      {"custom-tag", "ct"},
      {"#p2", "p2"},
      {"#P2", ""},
      {".big", "main"},
      {".BIG", "p3"},
      {".box.big", "main"},
      {"p.intro", "p1"},
      {"*#s1", "s1"},
      {"\\70 #p1", "p1"},  // an escaped "p"
      {"p\\", ""},         // a final backslash escapes U+FFFD: a valid name, matching nothing
      // Attributes, every operator, and the i flag.
      {"[href]", "a1"},
      {"[FOO]", "ct"},
      {"[type=checkbox]", "c1 c2"},
      {"[type='CHECKBOX']", "c1 c2"},  // HTML compares type values ignoring case
      {"[type='CHECKBOX' s]", ""},
      {"[data-x='hello world']", ""},
      {"[data-x='hello world' i]", "main"},
      {"[data-x~=World]", "main"},
      {"[data-x~=Wor]", ""},
      {"[lang|=en]", "main"},
      {"[lang|=en-US]", "main"},
      {"[lang|=e]", ""},
      {"[data-x^=Hell]", "main"},
      {"[data-x$=rld]", "main"},
      {"[data-x*='o W']", "main"},
      {"[data-x*='O W' i]", "main"},
      {"[title]", "main"},
      {"[title='']", "main"},
      {"[title^='']", ""},
      // Structural pseudo-classes.
      {"li:first-child", "l1"},
      {"li:last-child", "l5"},
      {"li:nth-child(2)", "l2"},
      {"li:nth-child(odd)", "l1 l3 l5"},
      {"li:nth-child(even)", "l2 l4"},
      {"li:nth-child(2n+3)", "l3 l5"},
      {"li:nth-child(-n+2)", "l1 l2"},
      {"li:nth-child( 3n - 1 )", "l2 l5"},
      {"li:nth-last-child(1)", "l5"},
      {"li:nth-last-child(-n+2)", "l4 l5"},
      {"#main > p:nth-of-type(2)", "p2"},
      {"#main > :nth-of-type(1)", "p1 s1 list"},
      {"#main > p:last-of-type", "p3"},
      {"span:only-of-type", "s1"},
      {"ul:only-child", ""},
      {"a:only-child", "a1"},
      {":empty", "head s1 p3 t1 c1 c2 ct"},
      {":root", "root"},
      // States kept in the DOM.
      {":link", "a1"},
      {":any-link", "a1"},
      {":checked", "c1 o2"},
      {":disabled", "c2"},
      {"input:enabled", "t1 c1"},
      // Logical combinations.
      {"li:not(:nth-child(odd))", "l2 l4"},
      {"p:not(.intro, #p3)", "p2"},
      {":is(#p1, #s1) ", "p1 s1"},
      {"#main :where(span, ul)", "s1 list"},
      {":not(:not(#l3))", "l3"},
      {":is(#main ul) > li:not(:is(ul > :first-child, #l5))", "l2 l3 l4"},
      {"a:not(form a)", "a1"},
      {":where(:is(body > div) :is(p > a))", "a1"},
      // Combinators and lists.
      {"#main a", "a1"},
      {"body > p", ""},
      {"#main > p", "p1 p2 p3"},
      {"#p1 + p", "p2"},
      {"#p1 ~ p", "p2 p3"},
      {"#p1~*", "p2 s1 p3 list"},
      {"#l4 + li, #l1", "l1 l5"},
      {"div p a, form > a", "a1 a2"},
      {"html body div ul li:nth-child(5)", "l5"},
  };
  for (const SelectCase& c : cases) EXPECT_EQ(select(c.selector), c.matches) << c.selector;
}

// Each malformed selector is refused at the byte where it went wrong.
TEST_F(SelectorTest, RejectsMalformedSelectorsWithTheirPosition) {
  // An unclosed bracket, quote or parenthesis is reported at the end of the text: "[a='x]" has six
  // bytes and fails at 6. An unknown pseudo-class is reported at its colon. After a pseudo-element
  // no further selector may follow, so "p::before span" fails at 10, where "span" starts.
  const SelectCase cases[] = {
      {"", "error at 0"},
      {"   ", "error at 3"},
      {"p,", "error at 2"},
      {",p", "error at 0"},
      {"p >", "error at 3"},
      {"> p", "error at 0"},
      {"p > > a", "error at 4"},
      {"#", "error at 1"},
      {".1a", "error at 1"},
      {"[href", "error at 5"},
      {"[=x]", "error at 1"},
      {"[a==b]", "error at 3"},
      {"[a='x]", "error at 6"},
      {"[a=x q]", "error at 5"},
      {"p:unknown", "error at 1"},
      {"p::marker", "error at 1"},
      {":nth-child()", "error at 11"},
      {":nth-child(2n+)", "error at 14"},
      {":nth-child(2n+1 of p)", "error at 16"},
      {":not()", "error at 5"},
      {":not(p", "error at 6"},
      {"p::before span", "error at 10"},
      {":not(p::before)", "error at 14"},
      {"svg|rect", "error at 3"},
      {"p }", "error at 2"},
  };
  for (const SelectCase& c : cases) EXPECT_EQ(select(c.selector), c.matches) << c.selector;
}

TEST(SelectorParse, RefusesNestingTooDeepInsteadOfRecursing) {
  std::string deep;
  for (int i = 0; i < 10000; ++i) deep += ":not(";
  // The parentheses are balanced, so depth is the only reason for the refusal. Three levels must
  // still parse.
  EXPECT_FALSE(css::parse_selector_list(deep + "p" + std::string(10000, ')')).is_valid());
  EXPECT_TRUE(css::parse_selector_list(":not(:not(:not(p)))").is_valid());
}

TEST(SelectorParse, Specificity) {
  // The three numbers count ids; then classes, attributes and pseudo-classes; then types and
  // pseudo-elements. ":is(#a, .b) p" takes its strongest argument, the id, and adds p, giving 1,
  // 0, 1. ":where" adds nothing, so only p is left: 0, 0, 1.
  struct Case {
    const char* selector;
    css::Specificity specificity;
  } cases[] = {
      {"*", {0, 0, 0}},
      {"li", {0, 0, 1}},
      {"ul li", {0, 0, 2}},
      {"ul ol+li", {0, 0, 3}},
      {"h1 + *[rel=up]", {0, 1, 1}},
      {"ul ol li.red", {0, 1, 3}},
      {"li.red.level", {0, 2, 1}},
      {"#x34y", {1, 0, 0}},
      {"#s12:not(FOO)", {1, 0, 1}},
      {":is(#a, .b) p", {1, 0, 1}},
      {":where(#a, .b) p", {0, 0, 1}},
      {"li:nth-child(2n)::before", {0, 1, 2}},
      {"a:hover:focus", {0, 2, 1}},
  };
  for (const auto& c : cases) {
    css::SelectorList list = css::parse_selector_list(c.selector);
    ASSERT_TRUE(list.is_valid()) << c.selector;
    EXPECT_EQ(list.selectors[0].specificity, c.specificity) << c.selector;
  }
  // The packed form must sort like the three numbers read from left to right: one id outweighs
  // nine classes and nine types.
  EXPECT_LT(css::Specificity({0, 9, 9}).packed(), css::Specificity({1, 0, 0}).packed());
}

TEST_F(SelectorTest, PseudoElementsAreParsedButMatchNothingInAList) {
  css::SelectorList list = css::parse_selector_list("p::before, li:after");
  ASSERT_TRUE(list.is_valid());
  EXPECT_EQ(list.selectors[0].pseudo_element, css::PseudoElement::Before);
  EXPECT_EQ(list.selectors[1].pseudo_element, css::PseudoElement::After);
  // matches() tests only the element that the pseudo-element belongs to, while matches_any() turns
  // down a selector that has one. Code that wants ::before must therefore look at pseudo_element
  // itself.
  EXPECT_TRUE(css::matches(list.selectors[0], by_id("p1")));
  EXPECT_FALSE(css::matches_any(list, by_id("p1")));
}

TEST_F(SelectorTest, InteractionStatesFollowTheDom) {
  by_id("a1").set_state(dom::State::Hover, true);
  by_id("t1").set_state(dom::State::Focus, true);
  by_id("p2").set_state(dom::State::Active, true);
  // c1 is checked by its markup, so after this only the selected option o2 is left for :checked.
  by_id("c1").set_state(dom::State::Checked, false);
  // A link is either visited or not: with this state set, a1 moves from :link to :visited.
  by_id("a1").set_state(dom::State::Visited, true);
  const SelectCase cases[] = {
      {":hover", "a1"}, {":focus", "t1"}, {":active", "p2"}, {":checked", "o2"}, {":link", ""}, {":visited", "a1"},
  };
  for (const SelectCase& c : cases) EXPECT_EQ(select(c.selector), c.matches) << c.selector;
  // A select has one selected option, so choosing o1 also takes the mark from o2.
  by_id("sel").set_selected_option(&by_id("o1"));
  EXPECT_EQ(select("option:checked"), "o1");
}

TEST_F(SelectorTest, RootMeansTheScopeWhenOneIsGiven) {
  css::SelectorList list = css::parse_selector_list(":root > p");
  // With main as the scope, ":root > p" means the paragraphs directly in main. Without a scope
  // :root is the html element, which has no p as a child, so the same selector fails below.
  EXPECT_TRUE(css::matches_any(list, by_id("p1"), &by_id("main")));
  EXPECT_FALSE(css::matches_any(list, by_id("p1")));
}

// A selector built to make naive backtracking explode still answers at once.
TEST(SelectorMatch, DescendantChainsDoNotBacktrackWithoutEnd) {
  std::string html;
  // The divs are left open, so each one nests in the one before.
  for (int i = 0; i < 400; ++i) html += "<div>";
  html += "<span id=leaf></span>";
  auto document = dom::parse_html(html);
  css::SelectorList list = css::parse_selector_list("div div div div div div div div div div p span");
  ASSERT_TRUE(list.is_valid());
  // The span comes last in document order, so back() is the leaf. The page has no p, so the answer
  // must be false, however many ways there are to place the ten divs of the selector among 400
  // ancestors.
  EXPECT_FALSE(css::matches_any(list, *document->elements().back()));
}

// Arguments with combinators, nested, would walk the ancestors again for
// every path; with their answers remembered the query stays linear.
TEST(SelectorMatch, NestedArgumentsWithCombinatorsDoNotMultiplyTheWork) {
  std::string html;
  for (int i = 0; i < 500; ++i) html += "<div>";
  html += "<span></span>";
  auto document = dom::parse_html(html);
  std::string selector = "span";
  // Each round puts the selector so far into a new :is(): the first gives ":is(span div) div". The
  // innermost part needs a div below a span, and the only span is empty, so nothing can match at
  // any level.
  for (int i = 0; i < 30; ++i) selector = ":is(" + selector + " div) div";
  css::SelectorList list = css::parse_selector_list(selector);
  ASSERT_TRUE(list.is_valid());
  // One cache serves all elements of the loop, so answers found for an ancestor are there for its
  // descendants. The second selector list below gets a cache of its own.
  css::MatchCache cache;
  size_t matched = 0;
  for (const dom::Element* e : document->elements()) matched += css::matches_any(list, *e, nullptr, &cache);
  EXPECT_EQ(matched, 0u);
  // The same shape that can match: each level needs a div above the last.
  css::SelectorList reachable = css::parse_selector_list(":is(:is(body div) div) div");
  size_t with_cache = 0, without = 0;
  css::MatchCache shared;
  for (const dom::Element* e : document->elements()) {
    with_cache += css::matches_any(reachable, *e, nullptr, &shared);
    without += css::matches_any(reachable, *e);
  }
  // Each level costs one div at the top: "body div" matches all 500, the next level needs one of
  // those above it and matches 499, and the last matches 498.
  EXPECT_EQ(with_cache, 498u);
  // The cache may only save work: the run without it must reach the same count.
  EXPECT_EQ(without, 498u);
}

}  // namespace
