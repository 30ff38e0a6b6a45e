// The engine's read operations as the player calls them, on documents
// loaded into headless windows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/decode.h"
#include "document/handles.h"
#include "headless/headless.h"
#include "htmlayout.h"
#include "view/view.h"
#include "winapi.h"

namespace {

// Checks what the HTMLayout read calls hand back, meaning result codes and output values, for
// small pages written into the tests. The fixture gives each test its own hidden window, and a
// page must be loaded before anything can be looked up. Lookups start at the root of the page now
// shown, so an element of an earlier page can be reached only through a handle fetched before the
// next load. Handles are plain numbers: a use count on one keeps its element readable after its
// page or window is gone, and several tests turn on that rule.
class EngineRead : public testing::Test {
 protected:
  void SetUp() override {
    win::headless::init();
    m_window = CreateWindowExA(0, HTMLayoutClassNameA(), "", WS_POPUP, 0, 0, 640, 480, 0, 0, GetModuleHandleA(nullptr),
                               nullptr);
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a window.
    ASSERT_NE(m_window, 0u);
  }

  // Replaces whatever page the window shows, so handles that nobody holds go stale here. The
  // length is passed along with the bytes, so the text needs no terminator. The assertion leaves
  // only this helper: after a failed load the test itself goes on.
  void load(std::string_view html) {
    ASSERT_TRUE(HTMLayoutLoadHtml(m_window, reinterpret_cast<const BYTE*>(html.data()), UINT(html.size())));
  }

  HELEMENT root() {
    HELEMENT he = 0;
    EXPECT_EQ(HTMLayoutGetRootElement(m_window, &he), HLDOM_OK);
    return he;
  }

  // Expects exactly one match below the root; the root itself is not searched. On no match it
  // records a failure and returns 0, which the read calls accept as an empty element, so the test
  // carries on without a crash.
  HELEMENT find(std::string_view selector) {
    std::vector<HELEMENT> found = select_all(root(), selector);
    EXPECT_EQ(found.size(), 1u) << selector;
    return found.empty() ? 0 : found[0];
  }

  // Collects matches in the order the engine reports them. The callback has to be a plain function
  // pointer, so the lambda captures nothing and gets the vector through `param`. Returning FALSE
  // asks for the next match; TRUE would end the walk.
  static std::vector<HELEMENT> select_all(HELEMENT he, std::string_view selector, int* result = nullptr) {
    std::vector<HELEMENT> found;
    // A string_view need not end in a zero, so the selector is copied into a std::string; that
    // temporary lives until the whole call has returned.
    int r = HTMLayoutSelectElements(
        he, std::string(selector).c_str(),
        [](HELEMENT e, LPVOID param) {
          static_cast<std::vector<HELEMENT>*>(param)->push_back(e);
          return FALSE;
        },
        &found);
    if (result) *result = r;
    return found;
  }

  // Gives "" for an element without an id as well as for handle 0, so a caller that must tell the
  // two apart has to compare handles.
  static std::string id_of(HELEMENT he) {
    LPCWSTR value = nullptr;
    HTMLayoutGetAttributeByName(he, "id", &value);
    return value ? dom::utf16_to_utf8(value) : "";
  }

  // Copies the text at once, so the result does not depend on how long the engine keeps its
  // buffer. "(null)" marks a pointer that was never filled in, which an empty text must not be
  // confused with.
  static std::string inner_text(HELEMENT he, int* result = nullptr) {
    LPCSTR text = nullptr;
    int r = HTMLayoutGetElementInnerText(he, &text);
    if (result) *result = r;
    return text ? text : "(null)";
  }

  static std::string html(HELEMENT he, BOOL outer) {
    LPCSTR text = nullptr;
    EXPECT_EQ(HTMLayoutGetElementHtml(he, &text, outer), HLDOM_OK);
    return text ? text : "(null)";
  }

  HWND m_window = 0;
};

// Mixes quoted and unquoted values, upper and lower case names and an empty title, because the
// tests check how each of these comes back.
constexpr const char* kPage =
    "<html><body><div id=main Class=box data-Mixed='M'><p id=p1>One <b id=b1>two</b></p>"
    "<p id=p2 title=''>Three</p></div></body></html>";

TEST_F(EngineRead, RootAndAttributes) {
  load(kPage);
  HELEMENT html_element = root();
  ASSERT_NE(html_element, 0u);
  LPCSTR name = nullptr;
  // 99 is a value no check expects, so a call that leaves its output untouched is caught. Other
  // tests preset their outputs for the same reason.
  UINT count = 99;

  HELEMENT main = find("#main");
  EXPECT_EQ(HTMLayoutGetAttributeCount(main, &count), HLDOM_OK);
  EXPECT_EQ(count, 3u);
  // Listing gives the names in source order and in their written case, while the lookup by name
  // further down finds data-Mixed as "DATA-mixed".
  const char* names[] = {"id", "Class", "data-Mixed"};
  for (UINT i = 0; i < 3; ++i) {
    EXPECT_EQ(HTMLayoutGetNthAttribute(main, i, &name, nullptr), HLDOM_OK);
    EXPECT_STREQ(name, names[i]);
  }
  LPCWSTR value = nullptr;
  EXPECT_EQ(HTMLayoutGetNthAttribute(main, 2, &name, &value), HLDOM_OK);
  EXPECT_EQ(dom::utf16_to_utf8(value), "M");
  // Three attributes have the indexes 0 to 2, so 3 is the first one refused.
  EXPECT_EQ(HTMLayoutGetNthAttribute(main, 3, &name, nullptr), HLDOM_INVALID_PARAMETER);

  EXPECT_EQ(HTMLayoutGetAttributeByName(main, "DATA-mixed", &value), HLDOM_OK);
  EXPECT_EQ(dom::utf16_to_utf8(value), "M");
  // A missing attribute is no error: the call succeeds with a null value. An empty one, like the
  // title of p2, gives a pointer to an empty string, so callers can tell the two apart.
  EXPECT_EQ(HTMLayoutGetAttributeByName(main, "absent", &value), HLDOM_OK);
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(HTMLayoutGetAttributeByName(find("#p2"), "title", &value), HLDOM_OK);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value[0], u'\0');

  EXPECT_EQ(inner_text(main), "One twoThree");
  // Markup is written anew from the tree, not copied from the source: id=b1 comes back with
  // quotes.
  EXPECT_EQ(html(find("#p1"), FALSE), "One <b id=\"b1\">two</b>");
  EXPECT_EQ(html(find("#p1"), TRUE), "<p id=\"p1\">One <b id=\"b1\">two</b></p>");

  UINT uid = 0;
  EXPECT_EQ(HTMLayoutGetElementUID(main, &uid), HLDOM_OK);
  EXPECT_NE(uid, 0u);
}

// The same word must read alike whatever bytes the page used: texts and markup come out in UTF-8,
// attribute values in UTF-16.
TEST_F(EngineRead, CyrillicPagesInUtf8AndWindows1251) {
  const std::string word = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";  // Привет in UTF-8
  const std::string word1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";
  struct Case {
    const char* name;
    std::string page;
  } cases[] = {
      {"utf-8", "<p id=x title='" + word + "'>" + word + " <i>" + word + "</i></p>"},
      {"windows-1251",
       "<meta charset=windows-1251><p id=x title='" + word1251 + "'>" + word1251 + " <i>" + word1251 + "</i></p>"},
      // Undeclared and not UTF-8: read in the ANSI code page, 1251 here.
      {"ANSI", "<p id=x title='" + word1251 + "'>" + word1251 + " <i>" + word1251 + "</i></p>"},
  };
  // Has to be set before the loads, since the undeclared page is decoded by the ANSI code page
  // that this locale selects.
  setenv("LC_ALL", "ru_RU.CP1251", 1);
  for (const Case& c : cases) {
    load(c.page);
    HELEMENT p = find("#x");
    EXPECT_EQ(inner_text(p), word + " " + word) << c.name;
    EXPECT_EQ(html(p, FALSE), word + " <i>" + word + "</i>") << c.name;
    LPCWSTR title = nullptr;
    HTMLayoutGetAttributeByName(p, "title", &title);
    EXPECT_EQ(std::u16string(title), u"\u041F\u0440\u0438\u0432\u0435\u0442") << c.name;
  }
  // The environment belongs to the whole process, so the setting must not stay for the tests that
  // follow.
  unsetenv("LC_ALL");
}

// DESIGN.md section 4: how a handle answers after the page it came from
// was replaced.
TEST_F(EngineRead, HandlesAcrossAReload) {
  // Sets up three kinds of old handle: one still in use, one only looked up, and one used and
  // released again. All must be fetched before the second load, since find sees only the current
  // page.
  load("<p id=old class=c>old text</p><p id=gone>x</p><p id=released>y</p>");
  HELEMENT held = find("#old");
  HELEMENT never_used = find("#gone");
  HELEMENT released = find("#released");
  EXPECT_EQ(HTMLayout_UseElement(held), HLDOM_OK);
  EXPECT_EQ(HTMLayout_UseElement(released), HLDOM_OK);
  EXPECT_EQ(HTMLayout_UnuseElement(released), HLDOM_OK);
  load("<p id=new>new</p>");
  HELEMENT fresh = find("#new");

  // Only a number never given out is an error. Zero and stale handles succeed with empty answers,
  // while the held one still shows both its attributes, id and class.
  struct Case {
    const char* name;
    HELEMENT he;
    int result;
    UINT attributes;
    const char* text;
    bool has_uid;
  } cases[] = {
      {"held", held, HLDOM_OK, 2, "old text", true},
      {"never used", never_used, HLDOM_OK, 0, "", false},
      {"released", released, HLDOM_OK, 0, "", false},
      {"zero", 0, HLDOM_OK, 0, "", false},
      {"never issued", fresh + 1000000, HLDOM_INVALID_HANDLE, 0, "", false},
      {"current page", fresh, HLDOM_OK, 1, "new", true},
  };
  for (const Case& c : cases) {
    UINT count = 99, uid = 99;
    int text_result;
    EXPECT_EQ(HTMLayoutGetAttributeCount(c.he, &count), c.result) << c.name;
    EXPECT_EQ(count, c.attributes) << c.name;
    EXPECT_EQ(inner_text(c.he, &text_result), c.text) << c.name;
    EXPECT_EQ(text_result, c.result) << c.name;
    EXPECT_EQ(HTMLayoutGetElementUID(c.he, &uid), c.result) << c.name;
    EXPECT_EQ(uid != 0, c.has_uid) << c.name;
    VALUE v;
    // A junk type shows that the call sets T_UNDEFINED itself, even when it refuses the handle.
    v.t = 77;
    EXPECT_EQ(HTMLayoutControlGetValue(c.he, &v), c.result) << c.name;
    EXPECT_EQ(v.t, T_UNDEFINED) << c.name;
    LPCWSTR value = reinterpret_cast<LPCWSTR>(u"x");
    EXPECT_EQ(HTMLayoutGetAttributeByName(c.he, "id", &value), c.result) << c.name;
    EXPECT_EQ(value != nullptr, c.attributes > 0) << c.name;
    // Use and unuse come as a pair, so the count of the held handle is back at one after its row
    // and the single release below the loop is the last.
    EXPECT_EQ(HTMLayout_UseElement(c.he), c.result) << c.name;
    EXPECT_EQ(HTMLayout_UnuseElement(c.he), c.result) << c.name;
    HELEMENT found = 99;
    // "*" at depth 0 matches the element itself first, so a parent is found exactly where the
    // handle still has an element behind it.
    EXPECT_EQ(HTMLayoutSelectParent(c.he, "*", 0, &found), c.result) << c.name;
    EXPECT_EQ(found != 0, c.has_uid) << c.name;
  }

  // The last release lets the old page go: the handle now answers as 0 does.
  EXPECT_EQ(HTMLayout_UnuseElement(held), HLDOM_OK);
  UINT count = 99;
  EXPECT_EQ(HTMLayoutGetAttributeCount(held, &count), HLDOM_OK);
  EXPECT_EQ(count, 0u);
  // Releasing more often than using does no harm.
  EXPECT_EQ(HTMLayout_UnuseElement(held), HLDOM_OK);
}

// Once the 32-bit handle space is spent, new pages take handles from the
// lowest free numbers, around the pages still alive. Run in a child
// process: after the wrap no number answers as never issued any more.
TEST_F(EngineRead, HandlesStartAgainWhenTheSpaceIsSpent) {
  // Ten paragraphs with html, head and body make the 13 elements. The later page with two
  // paragraphs needs only five, so it fits into that gap below the held page.
  auto wrap_around = [this] {
    load("<p></p><p></p><p></p><p></p><p></p><p></p><p></p><p></p><p></p><p></p>");  // 13 elements
    load("<p id=old>kept</p>");  // the page above is gone: its 13 numbers are a gap
    HELEMENT held = find("#old");
    HTMLayout_UseElement(held);
    // Uses up the remaining numbers, so the next load has to look for free ones from the bottom.
    dom::skip_handles(UINT32_MAX);
    load("<p id=a>one</p><p id=b>two</p>");
    HELEMENT a = find("#a"), b = find("#b");
    bool ok = a != 0 && a < held && b == a + 1;  // from the lowest gap on
    ok = ok && inner_text(a) == "one" && inner_text(b) == "two" && inner_text(held) == "kept";
    load("<p id=c>three</p>");
    HELEMENT c = find("#c");
    ok = ok && c != 0 && inner_text(c) == "three" && inner_text(held) == "kept";
    // A number that was skipped reads as a gone element, not as an error.
    UINT count = 9;
    ok = ok && HTMLayoutGetAttributeCount(UINT32_MAX - 1, &count) == HLDOM_OK && count == 0;
    // The child can report only through its exit code, so all checks are folded into `ok`.
    std::exit(ok ? 0 : 1);
  };
  EXPECT_EXIT(wrap_around(), testing::ExitedWithCode(0), "");
}

// Destroying the window drops its view, but the use count alone keeps the element and its text.
// After the last release the handle reads as empty, like any other stale one.
TEST_F(EngineRead, HeldElementOutlivesItsWindow) {
  load("<p id=x>kept</p>");
  HELEMENT p = find("#x");
  HTMLayout_UseElement(p);
  DestroyWindow(m_window);
  EXPECT_EQ(api::find_view(m_window), nullptr);
  EXPECT_EQ(inner_text(p), "kept");
  HTMLayout_UnuseElement(p);
  EXPECT_EQ(inner_text(p), "");
}

// Depth is the number of elements tested, counting the starting one: leaf is 1, low 2, mid 3 and
// top 4. So "#mid" fails at depth 2, which ends at low, and matches at 3. A depth beyond the
// chain, such as 100, just ends at the root.
TEST_F(EngineRead, SelectParentDepth) {
  load("<div id=top class=t><section id=mid class=t><p id=low class=t><b id=leaf>x</b></p></section></div>");
  HELEMENT leaf = find("#leaf");
  struct Case {
    const char* selector;
    UINT depth;
    const char* found;  // id, "" for none
  } cases[] = {
      {"b", 0, "leaf"},                     // the element itself comes first
      {"b", 1, "leaf"},     {".t", 1, ""},  // depth 1 tests only the element itself
      {".t", 2, "low"},     {"#mid", 2, ""},
      {"#mid", 3, "mid"},   {"#top", 0, "top"},  // depth 0 walks up to the root
      {"#top", 100, "top"}, {"html", 0, ""},     // html has no id: checked below
      {"table", 0, ""},     {"section > p", 0, "low"},
  };
  for (const auto& c : cases) {
    HELEMENT found = 99;
    EXPECT_EQ(HTMLayoutSelectParent(leaf, c.selector, c.depth, &found), HLDOM_OK) << c.selector;
    EXPECT_EQ(id_of(found), c.found) << c.selector << " depth " << c.depth;
  }
  HELEMENT found = 99;
  EXPECT_EQ(HTMLayoutSelectParent(leaf, "html", 0, &found), HLDOM_OK);
  // The html element has no id, so id_of would answer "" as it does for no match; only comparing
  // handles proves it was found.
  EXPECT_EQ(found, root());
  EXPECT_EQ(HTMLayoutSelectParent(leaf, "p >", 0, &found), HLDOM_INVALID_PARAMETER);
  // A refused selector still clears the output, so the preset 99 does not survive.
  EXPECT_EQ(found, 0u);
  EXPECT_EQ(HTMLayoutSelectParent(leaf, nullptr, 0, &found), HLDOM_INVALID_PARAMETER);
  EXPECT_EQ(HTMLayoutSelectParent(leaf, "p", 0, nullptr), HLDOM_INVALID_PARAMETER);
}

// Generated content is drawn, never part of the document: texts, markup
// and selection see the page as written.
TEST_F(EngineRead, GeneratedContentIsNotInTheDocument) {
  const std::string body = "<p id=p class=k>One <b class=k>two</b></p><q id=q>said</q>";
  const std::string styles =
      "<style>p::before { content: 'Before ' counter(x) } b::after { content: attr(class); display: block }"
      " p::first-letter { float: left; font-size: 3em } p:first-line { color: red }</style>";
  // Joins texts, markup and match counts into one string, so that one comparison between the
  // styled and the unstyled page covers them all.
  auto read = [&](const std::string& page) {
    load(page);
    HELEMENT p = find("#p");
    std::string seen = inner_text(p) + "|" + html(p, TRUE) + "|" + inner_text(find("#q")) + "|";
    for (HELEMENT he : select_all(root(), ".k, q")) seen += html(he, FALSE) + ";";
    // Only the b element lies below p; a generated box counted as an element would raise the 1.
    return seen + std::to_string(select_all(p, "*").size());
  };
  std::string plain = read(body);
  EXPECT_EQ(read(styles + body), plain);
  // Spelled out as well, because the comparison above would also pass if both pages were read
  // wrongly in the same way.
  EXPECT_EQ(
      plain,
      "One two|<p id=\"p\" class=\"k\">One <b class=\"k\">two</b></p>|said|One <b class=\"k\">two</b>;two;said;1");
}

// Matches are limited to descendants of the start element, but the selector is judged against the
// whole tree: "body p" matches although body lies above a. ":root" means the start element, which
// is not itself reported.
TEST_F(EngineRead, SelectElementsVisitsDescendantsInOrder) {
  load("<div id=a class=k><p id=b class=k><i id=c class=k></i></p><p id=d class=k></p></div><p id=e class=k>");
  HELEMENT a = find("#a");
  struct Case {
    const char* selector;
    const char* ids;
  } cases[] = {
      {".k", "b c d"},                                             // not a itself, not e outside it
      {"p", "b d"},      {":root > p", "b d"},                     // :root is a
      {":root", ""},     {"div .k", "b c d"},  {"body p", "b d"},  // ancestors above a still take part
      {"p, i", "b c d"},
  };
  for (const auto& c : cases) {
    int result = -1;
    std::string ids;
    for (HELEMENT he : select_all(a, c.selector, &result)) ids += (ids.empty() ? "" : " ") + id_of(he);
    EXPECT_EQ(result, HLDOM_OK) << c.selector;
    EXPECT_EQ(ids, c.ids) << c.selector;
  }
  int result = -1;
  EXPECT_TRUE(select_all(a, "p:nope", &result).empty());
  EXPECT_EQ(result, HLDOM_INVALID_PARAMETER);
  // An empty start handle succeeds with nothing found, whereas a number never issued is an error,
  // the same split as in the attribute and text calls.
  EXPECT_TRUE(select_all(0, "p", &result).empty());
  EXPECT_EQ(result, HLDOM_OK);
  EXPECT_TRUE(select_all(0xFFFFFF00u, "p", &result).empty());
  EXPECT_EQ(result, HLDOM_INVALID_HANDLE);
}

TEST_F(EngineRead, SelectElementsStopsWhenTheCallbackSaysSo) {
  load("<p>1<p>2<p>3");
  int calls = 0;
  // The counter is raised before it is compared, so the second paragraph returns TRUE. A total of
  // 2 out of three paragraphs shows that the walk really stopped.
  HTMLayoutSelectElements(
      root(), "p", [](HELEMENT, LPVOID param) { return ++*static_cast<int*>(param) == 2 ? TRUE : FALSE; }, &calls);
  EXPECT_EQ(calls, 2);
}

// A script's enumeration handler may show the next page from inside the
// walk; the walk ends there without touching the old page's elements.
HWND g_reload_window;
TEST_F(EngineRead, SelectElementsSurvivesAReloadFromTheCallback) {
  load("<p id=a>1</p><p id=b>2</p><p id=c>3</p>");
  g_reload_window = m_window;
  std::vector<std::string> texts;
  HTMLayoutSelectElements(
      root(), "p",
      [](HELEMENT he, LPVOID param) {
        static const char page[] = "<p>new</p>";
        // sizeof counts the closing zero of the literal, which is not part of the page.
        HTMLayoutLoadHtml(g_reload_window, reinterpret_cast<const BYTE*>(page), sizeof page - 1);
        LPCSTR text = nullptr;
        HTMLayoutGetElementInnerText(he, &text);
        static_cast<std::vector<std::string>*>(param)->push_back(text);
        return FALSE;
      },
      &texts);
  EXPECT_EQ(texts, (std::vector<std::string>{""}));  // the first is already gone when it reads itself
  EXPECT_EQ(inner_text(root()), "new");
}

// Under a held element of a replaced page the walk still runs; the
// elements it finds are not held, so they answer as gone.
TEST_F(EngineRead, SelectElementsUnderAHeldElementOfAReplacedPage) {
  load("<div id=a><p>1</p><p>2</p></div>");
  HELEMENT a = find("#a");
  HTMLayout_UseElement(a);
  load("<p>new</p>");
  std::vector<HELEMENT> found = select_all(a, "p");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(inner_text(found[0]), "");
  // The held element still reads its children's text, so the subtree is whole even though the
  // handles found in it answer as gone.
  EXPECT_EQ(inner_text(a), "12");
  HTMLayout_UnuseElement(a);
}

// Turns a value into text for comparison. Strings get quotes, so a control holding the word true
// differs from a checked box. The characters start VALUE_STRING_TEXT_OFFSET into the block and are
// read up to the closing zero.
std::string value_text(const VALUE& v) {
  switch (v.t) {
    case T_UNDEFINED:
      return "undefined";
    case T_BOOL:
      return v.d.i ? "true" : "false";
    case T_STRING: {
      std::u16string text(reinterpret_cast<const char16_t*>(v.d.block + VALUE_STRING_TEXT_OFFSET));
      return "'" + dom::utf16_to_utf8(text) + "'";
    }
    default:
      return "type " + std::to_string(v.t);
  }
}

TEST_F(EngineRead, ControlValues) {
  load(
      "<input id=t value='abc'><input id=pw type=password value=secret><textarea id=ta>long\ntext</textarea>"
      "<input id=c1 type=checkbox checked><input id=c2 type=checkbox><input id=r1 type=radio name=g checked>"
      "<input id=r2 type=radio name=g><select id=s1><option value=v1>One<option selected>  Two \n words </select>"
      "<select id=s2><option value=a>A</select><select id=s3></select><button id=b>B</button><p id=p>text</p>"
      "<input id=u value='\xD0\x96'>"
      "<input id=g1 type=radio name=h checked><input id=g2 type=radio name=h checked>"
      "<form><input id=g3 type=radio name=h checked></form><input id=n1 type=radio checked>"
      "<input id=n2 type=radio checked>");
  // The selected option of s1 has no value attribute, so its text counts, with runs of white space
  // reduced to single spaces and the ends trimmed. With nothing selected, s2 falls back to its
  // first option, and s3 has no option to give. g3 shares its name with g1 and g2 but sits in a
  // form, so it does not uncheck them.
  struct Case {
    const char* selector;
    const char* value;
  } cases[] = {
      {"#t", "'abc'"},
      {"#pw", "'secret'"},
      {"#ta", "'long\ntext'"},
      {"#c1", "true"},
      {"#c2", "false"},
      {"#r1", "true"},
      {"#r2", "false"},
      {"#s1", "'Two words'"},
      {"#s2", "'a'"},
      {"#s3", "undefined"},
      {"#b", "undefined"},
      {"#p", "undefined"},
      {"#u", "'\xD0\x96'"},
      // One checked radio per name and form, the last one marked; unnamed ones stand alone.
      {"#g1", "false"},
      {"#g2", "true"},
      {"#g3", "true"},
      {"#n1", "true"},
      {"#n2", "true"},
  };
  for (const auto& c : cases) {
    VALUE v;
    EXPECT_EQ(HTMLayoutControlGetValue(find(c.selector), &v), HLDOM_OK) << c.selector;
    EXPECT_EQ(value_text(v), c.value) << c.selector;
  }
  EXPECT_EQ(HTMLayoutControlGetValue(find("#t"), nullptr), HLDOM_INVALID_PARAMETER);
}

// The string block stays put until the next value call on the same
// element, and a text control reports what the player typed.
TEST_F(EngineRead, ControlTextFollowsTheControlState) {
  load("<input id=t value=start><input id=other value=x>");
  HELEMENT t = find("#t");
  VALUE first, other;
  HTMLayoutControlGetValue(t, &first);
  HTMLayoutControlGetValue(find("#other"), &other);
  // Read before the next value call on `t`, which may replace the block `first` points into. The
  // call on the other input in between must not disturb it.
  EXPECT_EQ(value_text(first), "'start'");

  // Sets the control's state directly on the element, standing in for typing.
  dom::resolve_handle(t).element->set_control_text("typed");
  EXPECT_EQ(inner_text(t), "typed");
  VALUE second;
  HTMLayoutControlGetValue(t, &second);
  EXPECT_EQ(value_text(second), "'typed'");
  EXPECT_EQ(value_text(other), "'x'");
  EXPECT_EQ(html(t, TRUE), "<input id=\"t\" value=\"start\">");  // markup keeps the attribute
}

// Each call refuses a missing output pointer, selector, name or callback by its result code. An
// unknown window has its own code, and there too the root handle is cleared.
TEST_F(EngineRead, BadArgumentsAreRefused) {
  load(kPage);
  HELEMENT main = find("#main");
  EXPECT_EQ(HTMLayoutGetAttributeCount(main, nullptr), HLDOM_INVALID_PARAMETER);
  EXPECT_EQ(HTMLayoutGetNthAttribute(main, 0, nullptr, nullptr), HLDOM_INVALID_PARAMETER);
  LPCWSTR value;
  EXPECT_EQ(HTMLayoutGetAttributeByName(main, nullptr, &value), HLDOM_INVALID_PARAMETER);
  EXPECT_EQ(HTMLayoutGetElementInnerText(main, nullptr), HLDOM_INVALID_PARAMETER);
  EXPECT_EQ(HTMLayoutGetElementHtml(main, nullptr, TRUE), HLDOM_INVALID_PARAMETER);
  EXPECT_EQ(HTMLayoutGetElementUID(main, nullptr), HLDOM_INVALID_PARAMETER);
  EXPECT_EQ(HTMLayoutSelectElements(main, "p", nullptr, nullptr), HLDOM_INVALID_PARAMETER);
  HELEMENT he = 99;
  EXPECT_EQ(HTMLayoutGetRootElement(m_window + 1000, &he), HLDOM_INVALID_HWND);
  EXPECT_EQ(he, 0u);
  EXPECT_FALSE(HTMLayoutLoadHtml(m_window + 1000, reinterpret_cast<const BYTE*>("<p>"), 3));
}

// A window with no page yet is valid: the call succeeds with handle 0, unlike the unknown window
// in the test above.
TEST_F(EngineRead, WindowWithoutDocumentHasNoRoot) {
  HELEMENT he = 99;
  EXPECT_EQ(HTMLayoutGetRootElement(m_window, &he), HLDOM_OK);
  EXPECT_EQ(he, 0u);
}

// Two functions that do the same, needed only so their addresses show which handler stands where.
BOOL handler_a(LPVOID, HELEMENT, UINT, LPVOID) { return FALSE; }
BOOL handler_b(LPVOID, HELEMENT, UINT, LPVOID) { return FALSE; }

// One handler is attached before any page exists and one between two loads. Both are still there
// at the end, because the list belongs to the window's view and not to the page.
TEST_F(EngineRead, AttachedHandlersKeepTheirOrderAcrossReloads) {
  int tag = 0;
  EXPECT_EQ(HTMLayoutWindowAttachEventHandler(m_window, handler_a, &tag, 262), HLDOM_OK);
  load("<p>");
  EXPECT_EQ(HTMLayoutWindowAttachEventHandler(m_window, handler_b, nullptr, HANDLE_MOUSE), HLDOM_OK);
  load("<p>again");
  const auto& handlers = api::find_view(m_window)->handlers;
  ASSERT_EQ(handlers.size(), 2u);
  EXPECT_EQ(handlers[0].proc, handler_a);
  EXPECT_EQ(handlers[0].tag, &tag);
  EXPECT_EQ(handlers[0].subscription, 262u);
  EXPECT_EQ(handlers[1].proc, handler_b);
  EXPECT_EQ(HTMLayoutWindowAttachEventHandler(m_window + 1000, handler_a, nullptr, 1), HLDOM_INVALID_HWND);
  EXPECT_EQ(HTMLayoutWindowAttachEventHandler(m_window, nullptr, nullptr, 1), HLDOM_INVALID_PARAMETER);
}

}  // namespace
