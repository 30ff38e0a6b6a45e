// The element wrapper: the UTF-8 decoder, result checks, control values,
// the texts as the script gets them, and the fatal report.
//
// Runs with the ANSI code page 1251 (LC_ALL=ru_RU.CP1251, set by ctest).

#include <gtest/gtest.h>

#include <string>

#include "dom/element.h"
#include "dom/fatal.h"
#include "fake_engine.h"
#include "headless/headless.h"

using namespace std::string_literals;

// Malformed input yields an empty string, not the part decoded before the fault: "ab\xC3" gives
// "", without the "ab".
TEST(Utf8ToWide, DecodesByTheProgramsOwnRules) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string wide;
  };
  // A four-byte sequence is split as UTF-16 demands: F0 9F 98 80 is U+1F600, less 0x10000 leaves
  // 0xF600, whose upper ten bits make D83D and lower ten DE00. Literals such as "\xC3" "A" are
  // written in two pieces because a hex escape would swallow the A as another digit. The s suffix
  // keeps the length of a wide text that holds a zero character; without it that text would
  // compare as empty.
  const Case cases[] = {
      {"empty", "", u""s},
      {"ascii", "abc", u"abc"s},
      {"two bytes", "\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"s},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC"s},
      {"cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8", u"\u041F\u0440\u0438"s},
      {"overlong form passes", "\xC0\x80", u"\u0000"s},
      {"surrogate passes", "\xED\xA0\x80", u"\xD800"s},
      {"truncated two-byte", "ab\xC3", u""s},
      {"truncated three-byte", "\xE2\x82", u""s},
      {"lead then ascii",
       "\xC3"
       "A",
       u""s},
      {"bad middle of three",
       "\xE2"
       "A\xAC",
       u""s},
      {"malformed after good text", "good\xC3\xA9 then \xC3(", u""s},
      {"stray continuation as lead, then ascii",
       "\x80"
       "a",
       u""s},
      {"stray continuation pair", "\x80\x80", u"\u0000"s},
      // A four-byte sequence is its surrogate pair.
      {"four bytes then ascii",
       "\xF0\x9F\x98\x80"
       "a",
       u"\xD83D\xDE00"
       "a"s},
      {"four bytes at the end", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"s},
      {"the last character", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"s},
      {"four bytes then continuation", "\xF0\x9F\x98\x80\x80", u""s},
      {"four bytes cut short", "\xF0\x9F\x98", u""s},
      {"four bytes with ascii inside",
       "\xF0\x9F"
       "a\x80",
       u""s},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u""s},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", u""s},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToWide(c.bytes), c.wide) << c.name;
}

TEST(CheckResult, RaisesForCodesOneToFiveOnly) {
  const int passing[] = {0, 6, -1, 100};
  for (int code : passing) {
    // 99 is none of the codes tried, so a LastResult equal to the code must have been stored by
    // the call.
    TDomElement e{7, 99};
    e.CheckResult(code);
    EXPECT_EQ(e.LastResult, code);
  }
  // Ordered by code, starting at 1: code 3 must raise names[2], HLDOM_PASSIVE_HANDLE.
  const char* names[] = {"HLDOM_INVALID_HWND", "HLDOM_INVALID_HANDLE", "HLDOM_PASSIVE_HANDLE",
                         "HLDOM_INVALID_PARAMETER", "HLDOM_OPERATION_FAILED"};
  for (int code = 1; code <= 5; code++) {
    TDomElement e{7, 0};
    try {
      e.CheckResult(code);
      // Reached only when CheckResult returns normally, which would otherwise let the test pass
      // without checking anything.
      ADD_FAILURE() << "code " << code << " raised nothing";
    } catch (const DomError& error) {
      EXPECT_EQ(error.message, names[code - 1]);
      EXPECT_GT(error.frame_count, 0);
    }
    // The code has to be stored before the error is raised, since it is read here after the catch.
    EXPECT_EQ(e.LastResult, code);
  }
}

TEST(ControlValueText, NamesEachType) {
  static const char16_t block[] = u"\0\0\0\0\0\0\u041C\u0438\u0440 \u4E16";  // 12 bytes, then the text
  struct Case {
    BYTE type;
    INT data;
    std::string text;
  };
  // Of these types only T_INT shows its data. T_BOOL reads "V_BOOL" for 1 and 0 alike, and types
  // 7, 9 and 255 give an empty text instead of an error.
  const Case cases[] = {
      {T_UNDEFINED, 5, ""},
      {T_BOOL, 1, "V_BOOL"},
      {T_BOOL, 0, "V_BOOL"},
      {T_INT, -42, "-42"},
      {T_INT, 0, "0"},
      {T_INT, 2147483647, "2147483647"},
      {T_FLOAT, 0, "V_REAL"},
      {T_ARRAY, 3, "V_ARRAY"},
      {T_MAP, 3, "V_MAP"},
      {7, 1, ""},
      {9, 1, ""},
      {255, 1, ""},
  };
  for (const Case& c : cases) {
    VALUE v{};
    v.t = c.type;
    v.d.i = c.data;
    EXPECT_EQ(ControlValueText(v), c.text) << "type " << int(c.type);
  }
  // Tested apart from the table, whose rows fill only the integer member; a string is reached
  // through the block pointer.
  VALUE s{};
  s.t = T_STRING;
  s.d.block = reinterpret_cast<const BYTE*>(block);
  EXPECT_EQ(ControlValueText(s), "\xCC\xE8\xF0 ?");  // code page 1251, '?' for what it lacks
}

// The fake engine is one global object, so it is reset before each test; otherwise a forced result
// or a reference count would leak into the next one.
class Wrapper : public ::testing::Test {
 protected:
  void SetUp() override { ResetFakeEngine(); }
};

// With handle 0 the answer is an empty string, and the empty call list proves that the engine was
// not consulted.
TEST_F(Wrapper, GetValueOfNoElementAsksNothing) {
  TDomElement e{0, 0};
  EXPECT_EQ(e.GetValue(), "");
  EXPECT_TRUE(fake_engine.calls.empty());
}

// The element exists, so the failure comes from the forced result alone. The message must carry
// the method's name in front of the result's name.
TEST_F(Wrapper, GetValueWrapsTheEnginesFailure) {
  fake_engine.elements[5] = FakeElement();
  fake_engine.forced_results["HTMLayoutControlGetValue"] = HLDOM_INVALID_HANDLE;
  TDomElement e{5, 0};
  try {
    e.GetValue();
    ADD_FAILURE() << "no error";
  } catch (const DomError& error) {
    EXPECT_EQ(error.message, "Exception in TDomElement.GetValue HLDOM_INVALID_HANDLE");
  }
}

// The fake holds attributes as UTF-16 and the texts as UTF-8; both must come out in code page
// 1251, where U+0414 is C4 and U+041C is CC. GetHtml returns wide text, yet the emoji is lost
// there too, as a single "?" for its surrogate pair. An empty attribute and a missing one read the
// same.
TEST_F(Wrapper, TextsReachTheScriptInTheAnsiCodePage) {
  FakeElement& f = fake_engine.elements[5];
  f.attributes = {{"title", u"\u0414\u0430"}, {"empty", u""}};
  f.inner_text = "\xD0\x9C\xD0\xB8\xD1\x80 \xE4\xB8\x96";  // Cyrillic word, a Chinese character
  f.inner_html = "<b>\xD0\x9C</b>";
  f.outer_html =
      "<p>\xF0\x9F\x98\x80"
      "a</p>";  // a four-byte sequence
  TDomElement e{0, 0};
  e.Attach(5);
  EXPECT_EQ(e.GetNthAttributeName(0), "title");
  EXPECT_EQ(e.GetAttributeByName("title"), "\xC4\xE0");
  EXPECT_EQ(e.GetAttributeByName("empty"), "");
  EXPECT_EQ(e.GetAttributeByName("missing"), "");
  EXPECT_EQ(e.GetInnerText(), "\xCC\xE8\xF0 ?");
  EXPECT_EQ(e.GetHtml(false), u"<b>\u041C</b>");
  EXPECT_EQ(e.GetHtml(true), u"<p>?a</p>");  // the code page's default character for the emoji
}

// Element 5 is attached in both scopes. Closing the inner one may give back only the references
// taken inside it, so 5 still counts 1 for the outer scope while 6 is back at 0.
TEST_F(Wrapper, ReferencesGoBackWhenTheScopeCloses) {
  fake_engine.elements[5] = FakeElement();
  fake_engine.elements[6] = FakeElement();
  {
    ElementReferenceScope outer;
    TDomElement a{0, 0};
    a.Attach(5);
    {
      ElementReferenceScope inner;
      TDomElement b{0, 0};
      b.Attach(6);
      b.Attach(5);
    }
    EXPECT_EQ(fake_engine.references[5], 1);
    EXPECT_EQ(fake_engine.references[6], 0);
  }
  EXPECT_EQ(fake_engine.references[5], 0);
}

static void fail_on_stale_handle() {
  win::headless::init();
  try {
    TDomElement e{12345, 0};
    e.CheckResult(HLDOM_INVALID_HANDLE);
  } catch (const DomError& error) {
    ReportUnhandledException(error);
  }
}

// EXPECT_EXIT runs the function in a child process, so ending with status 217 does not end the
// test program. The pattern is matched against the child's standard error; each address must be
// sixteen upper-case hex digits after a literal dollar sign.
TEST(FatalReport, NamesTheAddressAndMessageAndEndsWith217) {
  const char* report =
      "An unhandled exception occurred at \\$[0-9A-F]{16} :\nException : HLDOM_INVALID_HANDLE\n  "
      "\\$[0-9A-F]{16}\n";
  EXPECT_EXIT(fail_on_stale_handle(), ::testing::ExitedWithCode(217), report);
}
