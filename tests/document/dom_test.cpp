/*
 * Checks the tree that the HTML parser builds and what the DOM reports about it: attributes, tag
 * names, cached positions, nesting depth, text, serialized markup and the starting state of form
 * controls. A test parses a short piece of HTML, usually finds an element by its id, and compares
 * what that element reports with a value written out by hand. Most of the cases sit in tables
 * whose markup gives the element under test the id x. The element pointers belong to the parsed
 * document, so a test holds the document for as long as it looks at them.
 */
#include <gtest/gtest.h>

#include "document/dom.h"
#include "document/parser.h"
#include "document/serialize.h"
#include "document/text_content.h"

namespace {

// EXPECT is used because the fatal ASSERT macros return without a value and so only work in
// functions returning void. A failed parse is therefore recorded here and the pointer is handed
// back as it is.
std::unique_ptr<dom::Document> parse(std::string_view html) {
  auto document = dom::parse_html(html);
  EXPECT_TRUE(document);
  return document;
}

// Scans the elements in list order, so the first of several elements sharing an id wins. It gives
// nullptr when none matches; tests that dereference the result at once rely on their markup
// containing the id.
const dom::Element* by_id(const dom::Document& d, std::string_view id) {
  for (const dom::Element* e : d.elements())
    if (e->id() == id) return e;
  return nullptr;
}

// Joins the attributes in stored order, so one string comparison covers their order, spelling,
// values and number. Values go in decoded and unescaped, and an attribute without a value still
// shows its equals sign: a bare b gives "b=;".
std::string attribute_list(const dom::Element& e) {
  std::string out;
  for (const dom::Attribute& a : e.attributes()) out += a.name + "=" + a.value + ";";
  return out;
}

// Names keep the case they were written in, yet repeats are found without regard to case: in "a=1
// A=2 b" the A counts as a second a and is dropped. Quotes around a value are not part of it.
TEST(Parse, AttributesKeepSourceOrderAndSpelling) {
  struct Case {
    const char* html;
    const char* attributes;
  } cases[] = {
      {"<p id=x Zeta=1 alpha=2 MIDDLE=3>", "id=x;Zeta=1;alpha=2;MIDDLE=3;"},
      {"<p id=x onClick='go()' data-Key=\"v\">", "id=x;onClick=go();data-Key=v;"},
      {"<p id=x a=1 A=2 b>", "id=x;a=1;b=;"},  // a repeated attribute keeps its first value
      {"<p id=x title='&lt;&amp;&quot;'>", "id=x;title=<&\";"},
      {"<p id=x>", "id=x;"},
  };
  for (const Case& c : cases) {
    auto d = parse(c.html);
    EXPECT_EQ(attribute_list(*by_id(*d, "x")), c.attributes) << c.html;
  }
}

TEST(Parse, AttributeLookupIgnoresAsciiCase) {
  auto d = parse("<p id=x onClick=go Data-Value=7>");
  const dom::Element& p = *by_id(*d, "x");
  EXPECT_EQ(*p.attribute("onclick"), "go");
  EXPECT_EQ(*p.attribute("DATA-VALUE"), "7");
  // A missing attribute gives a null pointer, which keeps it distinct from one that is present
  // with an empty value.
  EXPECT_EQ(p.attribute("missing"), nullptr);
}

TEST(Parse, TagNamesAreLowerCaseAndUnknownTagsKept) {
  auto d = parse("<BODY><DIV id=a><My-Widget id=b><Quest id=c>x</Quest></My-Widget></DIV>");
  EXPECT_EQ(by_id(*d, "a")->tag_name(), "div");
  EXPECT_EQ(by_id(*d, "b")->tag_name(), "my-widget");
  EXPECT_EQ(by_id(*d, "c")->tag_name(), "quest");
  EXPECT_EQ(by_id(*d, "c")->parent(), by_id(*d, "b"));
}

TEST(Parse, CachesDocumentOrderAndSiblingIndices) {
  auto d = parse("<body><p id=p1></p><span id=s1></span><p id=p2></p><p id=p3></p>");
  const auto& elements = d->elements();
  for (uint32_t i = 0; i < elements.size(); ++i) EXPECT_EQ(elements[i]->document_order(), i);
  EXPECT_EQ(&d->root(), elements[0]);
  // Indices count from zero. The body holds p1, s1, p2 and p3, so p2 is element 2 of 4, but number
  // 1 among the three p elements. Its previous sibling is the span, since sibling links do not
  // look at the type.
  const dom::Element& p2 = *by_id(*d, "p2");
  EXPECT_EQ(p2.element_index(), 2u);
  EXPECT_EQ(p2.element_sibling_count(), 4u);
  EXPECT_EQ(p2.index_of_type(), 1u);
  EXPECT_EQ(p2.count_of_type(), 3u);
  EXPECT_EQ(p2.previous_element_sibling(), by_id(*d, "s1"));
  EXPECT_EQ(p2.next_element_sibling(), by_id(*d, "p3"));
  EXPECT_EQ(d->element_by_handle(p2.handle()), &p2);
}

// Nesting beyond the limit flattens instead of deepening, so no walk over
// the tree can run out of stack.
TEST(Parse, DeepNestingIsFlattenedAtTheLimit) {
  std::string html;
  for (int i = 0; i < 1000; ++i) html += "<div>";
  html += "<b id=deep>x</b>";
  auto d = parse(html);
  const dom::Element* deep = by_id(*d, "deep");
  ASSERT_TRUE(deep);
  size_t depth = 0;
  // Counts the steps up to the root, which has no parent and so has depth 0.
  for (const dom::Element* e = deep; e->parent(); e = e->parent()) ++depth;
  EXPECT_LE(depth, dom::kMaxTreeDepth);
  EXPECT_EQ(dom::text_content(d->root()), "x");
  // Flattening may move elements but must not lose them: 1000 divs plus html, head, body and b
  // make 1004.
  EXPECT_EQ(d->elements().size(), 1000u + 4);  // html, head, body, the divs, b
}

// Written as UTF-8 bytes, two for each letter, so that the expected text does not depend on how
// the compiler reads the source's encoding.
const char kCyrillicUtf8[] = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";  // Привет

// The name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation. The html must hold an element with id x.
struct MarkupCase {
  const char* name;
  std::string html;
  std::string inner_text;
  std::string inner_html;
  std::string outer_html;
};

class Markup : public testing::TestWithParam<MarkupCase> {};

// Each case's element is the one with id x.
TEST_P(Markup, TextAndMarkupOfTheElement) {
  const MarkupCase& c = GetParam();
  auto d = parse(c.html);
  const dom::Element* x = by_id(*d, "x");
  ASSERT_TRUE(x);
  EXPECT_EQ(dom::inner_text(*x), c.inner_text);
  EXPECT_EQ(dom::inner_html(*x), c.inner_html);
  EXPECT_EQ(dom::outer_html(*x), c.outer_html);
}

// Expected markup is written from the tree, not copied from the source: values gain double quotes,
// open tags are closed, and a title of a"&b comes out as a&quot;&amp;b. In MisnestedFormatting,
// closing b also ends the i inside it, and a second i is opened to hold the 3. An input gives its
// value as text only when it is itself the element asked; inside a div, as in VoidElements, it
// adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Documents, Markup,
    testing::Values(MarkupCase{"Nested", "<div id=x>a<b>b<i>c</i></b><!--n-->d</div>", "abcd",
                               "a<b>b<i>c</i></b><!--n-->d", "<div id=\"x\">a<b>b<i>c</i></b><!--n-->d</div>"},
                    MarkupCase{"Cyrillic", std::string("<p id=x title=") + kCyrillicUtf8 + ">" + kCyrillicUtf8 + "</p>",
                               kCyrillicUtf8, kCyrillicUtf8,
                               std::string("<p id=\"x\" title=\"") + kCyrillicUtf8 + "\">" + kCyrillicUtf8 + "</p>"},
                    MarkupCase{"Escaping", "<p id=x title='a\"&amp;b'>1 &lt; 2 &amp; 3 &gt; 2&nbsp;!</p>",
                               "1 < 2 & 3 > 2\xC2\xA0!", "1 &lt; 2 &amp; 3 &gt; 2&nbsp;!",
                               "<p id=\"x\" title=\"a&quot;&amp;b\">1 &lt; 2 &amp; 3 &gt; 2&nbsp;!</p>"},
                    MarkupCase{"VoidElements", "<div id=x>a<br>b<img src=i.png><input value=v></div>", "ab",
                               "a<br>b<img src=\"i.png\"><input value=\"v\">",
                               "<div id=\"x\">a<br>b<img src=\"i.png\"><input value=\"v\"></div>"},
                    MarkupCase{"RawTextInScript", "<div id=x><script>if (a < b && c) {}</script></div>",
                               "if (a < b && c) {}", "<script>if (a < b && c) {}</script>",
                               "<div id=\"x\"><script>if (a < b && c) {}</script></div>"},
                    MarkupCase{"UnclosedTags", "<div id=x><p>one<p>two<b>bold</div>after", "onetwobold",
                               "<p>one</p><p>two<b>bold</b></p>",
                               "<div id=\"x\"><p>one</p><p>two<b>bold</b></p></div>"},
                    MarkupCase{"MisnestedFormatting", "<div id=x><b>1<i>2</b>3</i></div>", "123",
                               "<b>1<i>2</i></b><i>3</i>", "<div id=\"x\"><b>1<i>2</i></b><i>3</i></div>"},
                    // A stray end tag is ignored; a tag whose quoted value runs to the end is dropped.
                    MarkupCase{"StrayEndTagAndUnclosedQuote", "<div id=x></span>a<p class=\"q>b</p></div>", "a", "a",
                               "<div id=\"x\">a</div>"},
                    // Text just before </form> stays in the form, after a control too.
                    MarkupCase{"TextBeforeFormEnd", "<div id=x><form>Name: <input> please</form>after</div>",
                               "Name:  pleaseafter", "<form>Name: <input> please</form>after",
                               "<div id=\"x\"><form>Name: <input> please</form>after</div>"},
                    MarkupCase{"TextInFormInCell", "<table><tr><td id=x><form>a<input>b </form></td></tr></table>",
                               "ab ", "<form>a<input>b </form>", "<td id=\"x\"><form>a<input>b </form></td>"},
                    MarkupCase{"TextInputGivesItsText", "<input id=x value='typed'>", "typed", "",
                               "<input id=\"x\" value=\"typed\">"},
                    MarkupCase{"TextareaGivesItsText", "<textarea id=x>a &amp; b</textarea>", "a & b", "a &amp; b",
                               "<textarea id=\"x\">a &amp; b</textarea>"},
                    MarkupCase{"CheckboxHasNoText", "<input id=x type=checkbox value=on>", "", "",
                               "<input id=\"x\" type=\"checkbox\" value=\"on\">"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Parse, RootIsTheHtmlElementEvenForEmptyInput) {
  for (const char* html : {"", "just text", "<!-- only a comment -->", "</html>"}) {
    auto d = parse(html);
    EXPECT_EQ(d->root().tag_name(), "html") << html;
    // Twelve is the length of "<html><head>", so this shows that a head is created as well, even
    // for empty input.
    EXPECT_EQ(dom::outer_html(d->root()).substr(0, 12), "<html><head>") << html;
  }
}

struct ControlCase {
  const char* html;
  dom::ControlKind kind;
  const char* text;
  bool checked;
  bool disabled;
};

// A value becomes control text only for the text and password inputs; checkbox and submit report
// none. The type is matched without regard to case, a textarea loses the newline right after its
// tag, and checked or disabled on a div sets no state. A disabled fieldset disables the controls
// inside it, except those in its first legend, which is why the select in the second legend is
// disabled.
TEST(Parse, ControlStateStartsFromTheMarkup) {
  const ControlCase cases[] = {
      {"<input id=x>", dom::ControlKind::TextInput, "", false, false},
      {"<input id=x type=TEXT value=hi disabled>", dom::ControlKind::TextInput, "hi", false, true},
      {"<input id=x type=password value=pw>", dom::ControlKind::Password, "pw", false, false},
      {"<input id=x type=email value=a@b>", dom::ControlKind::TextInput, "a@b", false, false},
      {"<input id=x type=checkbox checked value=v>", dom::ControlKind::Checkbox, "", true, false},
      {"<input id=x type=radio>", dom::ControlKind::Radio, "", false, false},
      {"<input id=x type=submit value=Go>", dom::ControlKind::Button, "", false, false},
      {"<input id=x type=hidden value=h>", dom::ControlKind::None, "", false, false},
      {"<button id=x>b</button>", dom::ControlKind::Button, "", false, false},
      {"<textarea id=x>\nline</textarea>", dom::ControlKind::TextArea, "line", false, false},
      {"<div id=x checked disabled>", dom::ControlKind::None, "", false, false},
      {"<fieldset disabled><p><input id=x></p></fieldset>", dom::ControlKind::TextInput, "", false, true},
      {"<fieldset disabled><legend><button id=x></button></legend></fieldset>", dom::ControlKind::Button, "", false,
       false},
      {"<fieldset disabled><legend></legend><legend><select id=x></select></legend></fieldset>",
       dom::ControlKind::Select, "", false, true},
      {"<fieldset><input id=x></fieldset>", dom::ControlKind::TextInput, "", false, false},
  };
  for (const ControlCase& c : cases) {
    auto d = parse(c.html);
    const dom::Element& x = *by_id(*d, "x");
    EXPECT_EQ(x.control_kind(), c.kind) << c.html;
    EXPECT_EQ(x.control_text(), c.text) << c.html;
    EXPECT_EQ(x.has_state(dom::State::Checked), c.checked) << c.html;
    EXPECT_EQ(x.has_state(dom::State::Disabled), c.disabled) << c.html;
  }
}

// With nothing marked, the first option that is not disabled is chosen, even from inside an
// optgroup. When several are marked, the last one wins.
TEST(Parse, SelectChoosesItsOption) {
  struct Case {
    const char* html;
    const char* selected_id;  // "" for none
  } cases[] = {
      {"<select id=x><option id=a>A<option id=b>B</select>", "a"},
      {"<select id=x><option id=a>A<option id=b selected>B</select>", "b"},
      {"<select id=x><option id=a selected>A<option id=b selected>B</select>", "b"},
      {"<select id=x><option id=a disabled>A<optgroup><option id=b>B</optgroup></select>", "b"},
      {"<select id=x></select>", ""},
  };
  for (const auto& c : cases) {
    auto d = parse(c.html);
    const dom::Element* selected = by_id(*d, "x")->selected_option();
    // No selection is compared as an empty id, so options in the table need ids to be told apart
    // from none.
    EXPECT_EQ(selected ? selected->id() : "", c.selected_id) << c.html;
  }
}

}  // namespace
