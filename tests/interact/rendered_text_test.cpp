// Page text as a reader sees it: line breaks where blocks, paragraphs and
// rows end, tabs between cells, white space collapsed as the style says,
// and nothing of what the page hides.
#include "interact/rendered_text.h"

#include <gtest/gtest.h>

#include "engine_window.h"

namespace {

using interact_test::EngineWindow;

// Starts at the root element, so a page's head is part of the input and has to be left out by
// rendered_text itself.
std::string page_text(EngineWindow& window) {
  HELEMENT root = 0;
  HTMLayoutGetRootElement(window.hwnd(), &root);
  return interact::rendered_text(root);
}

// Paragraphs are set apart by an empty line, other blocks by one line break, and nothing is added
// after the last. Controls and images give no text of their own, but the spaces around them stay:
// in the "Name" case the input and the textarea leave three spaces before "Go".
TEST(RenderedText, AsABrowsersInnerText) {
  struct Case {
    const char* html;
    const char* text;
  } cases[] = {
      {"<p>One  two\n   three</p><p>Four</p>", "One two three\n\nFour"},
      {"<div>a</div>  <div> b </div>text<div>c</div>", "a\nb\ntext\nc"},
      {"<ul><li>one</li><li>two</li></ul><h1>Title</h1>", "one\ntwo\nTitle"},
      {"a <b> bold </b> c<br>d<br><br>e", "a bold c\nd\n\ne"},
      {"<table><tr><td>a</td><td> b </td></tr><tr><td>c</td><td>d</td></tr></table>after", "a\tb\nc\td\nafter"},
      {"<table><thead><tr><th>h1</th><th>h2</th></tr></thead><tbody><tr><td>x</td><td>y</td></tr></tbody></table>",
       "h1\th2\nx\ty"},
      {"<pre>a  b\n  c</pre>", "a  b\n  c"},
      {"<p style=\"white-space: pre-line\">a   b\n   c</p>", "a b\nc"},
      {"<head><title>T</title><style>p { color: red }</style></head><body>x<script>var y;</script></body>", "x"},
      {"<p>shown<span style=\"display: none\">gone</span></p>"
       "<div style=\"visibility: hidden\">hid<span style=\"visibility: visible\">den</span></div>",
       "shown\n\nden"},
      {"<p>Name <input value=\"typed\"> <textarea>area</textarea> <button>Go</button> <img alt=\"pic\"></p>",
       "Name   Go "},
      {"<div>a<br></div><div>b</div><p><img></p>", "a\n\nb"},
      {"<p><input> x</p><p>a <button> Go </button> b <img> </p>", " x\n\na Go b "},
  };
  // One window serves all cases; each load replaces the page before it.
  EngineWindow window(800, 600);
  for (const Case& c : cases) {
    window.load(c.html);
    EXPECT_EQ(page_text(window), c.text) << c.html;
  }
}

// The element table's text is the element's text content, as written.
TEST(RenderedText, LeavesTheEnginesInnerTextAlone) {
  EngineWindow window(800, 600);
  window.load("<div id=d>a\n  b<p>c</p><span style=\"display: none\">d</span></div>");
  LPCSTR inner = nullptr;
  HTMLayoutGetElementInnerText(window.element("d"), &inner);
  // White space is kept, "b" and "c" run together across the paragraph, and the hidden "d" is
  // included. The next check reads the same element as shown: "a b", an empty line, "c", and no
  // "d".
  EXPECT_STREQ(inner, "a\n  bcd");
  EXPECT_EQ(interact::rendered_text(window.element("d")), "a b\n\nc");
}

// What a reader sees includes generated content, counted and quoted, while
// the element table keeps the text as written.
TEST(RenderedText, IncludesGeneratedContent) {
  EngineWindow window(800, 600);
  window.load(
      "<style>ol { counter-reset: n } li { counter-increment: n; list-style: none }"
      " li::before { content: counter(n) '. ' } q::before { content: open-quote } q::after { content: close-quote }"
      " #d::after { content: 'end'; display: block } #h::before { content: 'x'; visibility: hidden }"
      " p::first-letter { color: red }</style>"
      "<div id=d><ol><li>go north</li><li>go <q>south</q></li></ol><p>Then <span id=h>y</span></p></div>");
  EXPECT_EQ(interact::rendered_text(window.element("d")), "1. go north\n2. go \u201Csouth\u201D\n\nThen y\n\nend");
  LPCSTR inner = nullptr;
  HTMLayoutGetElementInnerText(window.element("d"), &inner);
  EXPECT_STREQ(inner, "go northgo southThen y");
}

// Handle 0 gives an empty string, so a caller need not test for it first.
TEST(RenderedText, HandleOfNoElement) { EXPECT_EQ(interact::rendered_text(HELEMENT(0)), ""); }

}  // namespace
