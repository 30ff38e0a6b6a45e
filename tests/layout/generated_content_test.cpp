// ::before, ::after, ::first-letter and ::first-line: what they generate
// or style is laid out as the same text written into the page would be. The rules are written for
// pseudo-elements inside #g only; #w holds the text written out.
#include <gtest/gtest.h>

#include <string>

#include "layout_test_support.h"

namespace {

struct Case {
  const char* name;
  const char* css;
  const char* generated;  // markup whose pseudo-elements the rules fill
  const char* written;    // the same rendering written out
};

const Case kCases[] = {
    {"Strings", "#g::before { content: 'ab' } #g::after { content: \"y\" 'z' }", "mid", "abmidyz"},
    {"Attribute", "#g b::before { content: attr(TITLE) '-' } #g i::before { content: attr(missing) }",
     "<b title=Qz>w</b><i>v</i>", "<b>Qz-w</b><i>v</i>"},
    {"NoneAndNormalMakeNothing",
     "#g b::before { content: none } #g i::after { content: normal } #g u::before { content: '' }"
     // An element's own content is not shown, so ::before inherits normal.
     " #g s { content: 'no' } #g s::before { content: inherit }",
     "<b>w</b><i>v</i><u>x</u><s>y</s>", "<b>w</b><i>v</i><u>x</u><s>y</s>"},
    {"BlockBeforeStartsItsOwnLine", "#g::before { content: 'top'; display: block }", "mid", "<div>top</div>mid"},
    {"FloatedBefore", "#g::before { content: 'F'; float: left; width: 30px }", "mid",
     "<span style='float:left;width:30px'>F</span>mid"},
    {"AbsoluteBeforeTakesNoRoom", "#g::before { content: 'gone'; position: absolute }", "mid", "mid"},
    // CSS 2.1 section 12.4.1: a reset inside an item nests a counter, which
    // counters() shows with the outer ones; a sibling's reset replaces it.
    {"NestedCounters",
     ".l { counter-reset: c } .i { counter-increment: c } .i::before { content: counters(c, '.') ' ' }",
     "<span class=l><span class=i>a</span><span class=i>b<span class=l><span class=i>c</span>"
     "<span class=i>d</span></span></span><span class=i>e</span></span>",
     "1 a2 b2.1 c2.2 d3 e"},
    {"CounterStylesAndResetValues",
     ".r { counter-reset: c 3 } .i { counter-increment: c 2 } .i::after { content: counter(c, upper-roman) "
     "counter(c, lower-alpha) counter(c, decimal-leading-zero) } .z::after { content: counter(none) }",
     "<span class=r></span><span class=i></span><span class=i></span><span class=z></span>", "Ve05VIIg070"},
    // Numbers out of a style's range are written in decimal. A child's
    // reset of a counter its parent has makes a counter for the child's
    // descendants only, as Chromium counts.
    {"ArmenianAndGeorgianNumbers",
     "#g { counter-reset: c 1968 } #g::before { content: counter(c, armenian) ' ' counter(c, georgian) }"
     " #g::after { counter-reset: d 20000; content: counter(d, georgian) counter(c, armenian) }",
     "<span style='counter-reset: c 5'></span>",
     "\u054C\u054B\u053F\u0538 \u10E9\u10E8\u10F2\u10F120000\u054C\u054B\u053F\u0538"},
    {"CounterOfAnUndisplayedElementDoesNotCount", ".i { counter-increment: c } .i::after { content: counter(c) }",
     "<span class=i></span><span class=i style='display:none'></span><span class=i></span>", "12"},
    {"QuotesNestAndCloseQuotesNeverGoBelowZero",
     "b { quotes: '<' '>' '(' ')' } #g b::before { content: open-quote } #g b::after { content: close-quote }"
     " #g i::after { content: close-quote no-close-quote }",
     "<b>a<b>b<b>c</b></b></b><i>d</i>", "<b>&lt;a<b>(b<b>(c)</b>)</b>&gt;</b><i>d</i>"},
    {"QElementsQuoteTheirText", "", "<q>a <q>b</q></q>", "\u201Ca \u2018b\u2019\u201D"},
    // CSS 2.1 section 5.12.2: punctuation around the letter belongs to it,
    // white space before it does not count; only some properties apply.
    {"FirstLetterTakesItsPunctuation", "#g::first-letter { font-size: 30px; letter-spacing: 3px }", "  \"(T)\u00BB ext",
     "<span style='font-size:30px;letter-spacing:3px'>\"(T)\u00BB</span> ext"},
    {"FirstLetterTakesOnlyTheBoxAndTextProperties",
     "#g::first-letter { display: block; position: absolute; width: 90px; padding: 0 4px; border: 2px solid }", "abc",
     "<span style='padding:0 4px;border:2px solid'>a</span>bc"},
    {"NoFirstLetterBeforeASpace", "#g::first-letter { font-size: 30px }", "( T", "( T"},
    {"FirstLetterThroughInlinesBlocksAndGeneratedContent",
     "#g::first-letter { font-size: 30px } #g i::before { content: '-' }", "<div><b></b><i>xy</i></div>",
     "<div><b></b><i><span style='font-size:30px'>-</span>xy</i></div>"},
    {"NoFirstLetterInsideAnInlineBlockOrAfterABreak", "#g::first-letter { font-size: 30px } p { margin: 0 }",
     "<span style='display:inline-block'>a</span>b<p><br>c</p>",
     "<span style='display:inline-block'>a</span>b<p><br>c</p>"},
    {"FloatedFirstLetter", "#g::first-letter { float: left; font-size: 40px; margin-right: 3px }", "Once upon",
     "<span style='float:left;font-size:40px;margin-right:3px'>O</span>nce upon"},
    // An inline on the first line inherits from the line's style (its em
    // sizes too), as Chromium computes it; the next line is as written.
    {"FirstLineRestylesItsInlines", "#g::first-line { font-size: 24px; letter-spacing: 1px }",
     "ab <b style='font-size:0.5em'>cd</b><br>ef",
     "<span style='font-size:24px;letter-spacing:1px'>ab <b style='font-size:12px'>cd</b></span><br>ef"},
    {"FloatedFirstLetterInheritsFromTheFirstLine",
     "#g::first-line { font-size: 20px } #g::first-letter { float: left; font-size: 2em }", "ab",
     "<span style='float:left;font-size:40px'>a</span><span style='font-size:20px'>b</span>"},
    {"FirstLineTransformsItsText", "#g::first-line { text-transform: uppercase }", "ab <i>cd</i><br>ef",
     "AB <i>CD</i><br>ef"},
    // Small capitals are the capitals at 70% of the size, rounded to whole
    // pixels (12.6 to 13); capitals, digits and spaces keep the full size.
    {"FirstLineInSmallCaps",
     "#g::first-line { font-variant: small-caps; font-size: 18px } #w small { font-size: 13px }",
     "Ab 1\u00E9\u00DF<br>ef", "<span style='font-size:18px'>A<small>B</small> 1<small>\u00C9SS</small></span><br>ef"},
    {"FirstLineOfTheFirstChildBlockAndItsFirstLetter",
     "#g::first-line { font-size: 24px } #g::first-letter { font-size: 2em }", "<div>ab<br>cd</div>",
     "<div><span style='font-size:24px'><span style='font-size:48px'>a</span>b</span><br>cd</div>"},
    {"NoOpenQuoteCountsWithoutAMark",
     "#g b::before { content: no-open-quote } #g b::after { content: close-quote } #g i::before { content: open-quote "
     "}",
     "<b>x</b><i>y</i>", "<b>x\u201D</b><i>\u201Cy</i>"},
};

const dom::Element& by_id(const dom::Document& document, const std::string& id) {
  for (const dom::Element* element : document.elements())
    if (element->id() == id) return *element;
  return document.root();
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class GeneratedContent : public testing::TestWithParam<Case> {};

TEST_P(GeneratedContent, LaysOutAsTheTextWrittenOut) {
  const Case& c = GetParam();
  std::string page = std::string("<!DOCTYPE html><style>body { margin: 0 } #g, #w { display: inline-block } ") + c.css +
                     "</style><span id=g>" + c.generated + "</span><br><span id=w>" + c.written + "</span>";
  layout_test::LoadedPage loaded = layout_test::load_page(page, ".");
  ASSERT_TRUE(loaded.layout);
  loaded.layout->layout(800, 600);
  auto g = loaded.layout->element_boxes(by_id(*loaded.document, "g"));
  auto w = loaded.layout->element_boxes(by_id(*loaded.document, "w"));
  ASSERT_TRUE(g && w);
  EXPECT_GT(w->border.width, 0);
  EXPECT_FLOAT_EQ(g->border.width, w->border.width);
  EXPECT_FLOAT_EQ(g->border.height, w->border.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, GeneratedContent, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
