/*
 * Runs short declaration lists through the CSS parser and then the style parser, and compares the
 * resulting longhands with expected strings. parse() drives both stages and describe() turns each
 * typed value into compact text, so one string shows the order, value and importance of what
 * survived. Rejected input leaves no trace in that string, which is why many rows expect "". The
 * last test discards the block and checks the messages on stderr instead. Changing the text that
 * describe() prints means changing expected strings throughout the tables.
 */
#include "style/property_parser.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "css/parser.h"
#include "document/page_problems.h"

namespace {

using style::Unit;
using style::Value;

// %g drops trailing zeros, so a value of 10 prints as "10px" and 2.5 as "2.5em". It keeps six
// significant digits, so smaller differences don't show in a comparison.
std::string describe(style::Dimension d) {
  // Indexed by the integer value of the unit, so the strings must stay in the order of the
  // style::Unit enumerators, and a new unit needs an entry here or the lookup reads the wrong
  // string or runs past the end. The empty first entry is the plain number, as in
  // "line-height=1.5".
  static const char* units[] = {"", "%", "px", "pt", "pc", "in", "cm", "mm", "q", "em", "ex", "rem", "ch"};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g%s", d.value, units[int(d.unit)]);
  return buffer;
}

// Only the fields that belong to the value's type are printed. A keyword comes out as a bare
// number that has meaning only beside its property: k1 is `auto` for width but `italic` for
// font-style.
std::string describe(const Value& v) {
  char buffer[32];
  switch (v.type) {
    case Value::Type::Keyword:
      return "k" + std::to_string(v.keyword);
    case Value::Type::Dimension:
      return describe(v.first);
    case Value::Type::Pair:
      return describe(v.first) + " " + describe(v.second);
    case Value::Type::Calc: {
      // For a Calc value the keyword field serves as a flag: nonzero means that the result may not
      // be negative. A sum of mixed units has no known sign until layout, so width carries the
      // flag while margin-left, which may be negative, prints plain "calc(".
      std::string out = v.keyword ? "calc>=0(" : "calc(";
      // The open bracket is the last character only before the first term, so " + " goes between
      // terms alone. Subtraction shows as a negative term: 100% - 2 * (1em + 4px) prints as "100%
      // + -8px + -2em", with px ahead of em although the source has them the other way round.
      for (const style::Dimension& term : v.terms) out += (out.back() == '(' ? "" : " + ") + describe(term);
      return out + ")";
    }
    case Value::Type::Color:
      std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x%02x", v.color.r, v.color.g, v.color.b, v.color.a);
      return buffer;
    case Value::Type::CurrentColor:
      return "currentcolor";
    case Value::Type::Url:
      // An image of `none` has empty text and prints as "url()", which differs from "initial", the
      // mark of an image that a shorthand left out.
      return "url(" + v.text + ")";
    case Value::Type::FamilyList:
      return "[" + v.text + "]";
    case Value::Type::Content: {
      std::string out = "(";
      // The string starts as "(", so a size above 1 means that an item is already there and a
      // space is due. The counter style is printed for each kind of item, which is why plain
      // strings also end in "/4", the number that decimal has here.
      for (const style::ContentItem& item : v.content)
        out += (out.size() > 1 ? " " : "") + std::to_string(int(item.kind)) + ":" + item.text +
               (item.separator.empty() ? "" : "|" + item.separator) + "/" + std::to_string(int(item.counter_style));
      return out + ")";
    }
    case Value::Type::Counters: {
      std::string out = "(";
      for (const style::CounterChange& c : v.counters)
        out += (out.size() > 1 ? " " : "") + c.name + "=" + std::to_string(c.value);
      return out + ")";
    }
    // The CSS-wide keywords are value types of their own, and the parser passes them on
    // unresolved. `margin: inherit` therefore yields four longhands that each say "inherit".
    case Value::Type::Inherit:
      return "inherit";
    case Value::Type::Initial:
      return "initial";
    case Value::Type::Unset:
      return "unset";
  }
  // The switch has no default, which lets compilers warn of a type without a case. Such a value
  // would print as "?" and fail its comparison.
  return "?";
}

// The longhands of a declaration list, "name=value" joined with "; ";
// "" when everything was dropped.
std::string parse(std::string_view text, style::ParsingMode mode = style::ParsingMode::Standards) {
  // "/game" is the folder that relative URLs resolve against: dot.png becomes /game/dot.png, while
  // /abs/x.png stays as it is.
  style::ParserContext context{mode, "/game"};
  style::DeclarationBlock block = style::parse_declarations(css::parse_declaration_list(text), context);
  std::string out;
  // The block keeps repeated properties in source order, so "opacity: 1.5; opacity: 50%" prints
  // both. An invalid repeat doesn't disturb the earlier one: "z-index: 5; z-index: 1.5" leaves 5.
  for (const style::PropertyDeclaration& d : block) {
    if (!out.empty()) out += "; ";
    out += std::string(style::property_name(d.id)) + "=" + describe(d.value) + (d.important ? "!" : "");
  }
  return out;
}

struct Case {
  const char* css;
  const char* expected;
};

TEST(PropertyParser, LengthsAndUnits) {
  // A calc() that folds to a single unit becomes an ordinary dimension: 3px * 2 + 1px gives 7px.
  // Out-of-range values differ by property: opacity 1.5 is clamped to 1, while a negative width or
  // a font-weight of 0 drops the declaration.
  const Case cases[] = {
      {"width: 10px", "width=10px"},
      {"width: 2.5EM", "width=2.5em"},
      {"width: 50%", "width=50%"},
      {"width: 0", "width=0px"},
      {"width: 12pt; height: 1in", "width=12pt; height=1in"},
      {"text-indent: 3rem", "text-indent=3rem"},
      {"width: 10", ""},    // unitless needs quirks mode
      {"width: -5px", ""},  // widths are never negative
      {"margin-left: -5px", "margin-left=-5px"},
      {"padding-left: -1px", ""},
      {"width: 10vw", ""},  // viewport units are not supported
      {"width: calc(10px + 1em)", "width=calc>=0(10px + 1em)"},
      {"margin-left: calc(100% - 2 * (1em + 4px))", "margin-left=calc(100% + -8px + -2em)"},
      {"width: calc(3px * 2 + 1px)", "width=7px"},
      {"width: -webkit-calc(100% / 4)", "width=25%"},
      {"width: calc(0)", "width=0px"},
      {"width: calc(1px + 2)", ""},  // a length plus a number
      {"width: calc(1px * 2px)", ""},
      {"width: calc(1px / 0)", ""},
      {"width: calc(1px+2px)", ""},  // "+" needs whitespace around it
      {"width: calc(1px + 2vw)", ""},
      {"width: calc(10%", "width=10%"},  // an unclosed function closes at the end
      {"border-top-width: calc(50% + 1px)", ""},
      {"vertical-align: calc(1px + 1px)", ""},
      {"font-size: calc(1em + 1px)", ""},
      {"width: 10px 20px", ""},
      {"width: auto", "width=k1"},
      {"max-width: none", "max-width=k2"},
      {"min-width: none", ""},
      {"line-height: 1.5", "line-height=1.5"},
      {"line-height: 150%", "line-height=150%"},
      {"line-height: -1", ""},
      {"border-top-width: thick", "border-top-width=5px"},
      {"border-top-width: 10%", ""},
      {"letter-spacing: normal", "letter-spacing=0px"},
      {"z-index: 5; z-index: 1.5", "z-index=5"},
      {"opacity: 1.5; opacity: 50%", "opacity=1; opacity=0.5"},
      {"font-weight: 650; font-weight: 0; font-weight: bold", "font-weight=650; font-weight=700"},
  };
  // The message names the declaration, since all rows fail at this same line, and EXPECT_EQ lets
  // the remaining rows run after a failure.
  for (const Case& c : cases) EXPECT_EQ(parse(c.css), c.expected) << c.css;
}

// Items print as kind:text|separator/list-style-type (kinds in
// ContentItem order: 0 string, 1 attr, 2 counter, 3 counters, 4 open-quote,
// 5 close-quote, 6 no-open-quote, 7 no-close-quote, 8 image).
TEST(PropertyParser, GeneratedContentCountersAndQuotes) {
  // A counter without a number gets 0 in counter-reset and 1 in counter-increment, and a bare
  // `item` may stand before `a -2`. Quotes are stored as string items like content and must come
  // in pairs, so a single string is refused.
  const Case cases[] = {
      {"content: normal; content: none", "content=(); content=()"},
      {"content: \"a\" attr(Title) \"\"", "content=(0:a/4 1:title/4 0:/4)"},
      {"content: counter(item) counter(item, lower-roman)", "content=(2:item/4 2:item/6)"},
      {"content: counters(item, \".\") counters(item, \"-\", upper-alpha)", "content=(3:item|./4 3:item|-/9)"},
      {"content: open-quote close-quote no-open-quote no-close-quote", "content=(4:/4 5:/4 6:/4 7:/4)"},
      {"content: url(dot.png)", "content=(8:/game/dot.png/4)"},
      {"content: counter(item, bogus)", "content=(2:item/4)"},  // an unknown style counts in decimal
      {"content: counter(item, \"x\")", ""},
      {"content: counters(item)", ""},
      {"content: attr(a b)", ""},
      {"content: normal \"a\"", ""},
      {"content: 5px", ""},
      {"counter-reset: item", "counter-reset=(item=0)"},
      {"counter-increment: item a -2 b 3", "counter-increment=(item=1 a=-2 b=3)"},
      {"counter-reset: none", "counter-reset=()"},
      {"counter-reset: item 1.5", ""},
      {"counter-reset: none item", ""},
      {"counter-increment: 3", ""},
      {"quotes: \"<\" \">\" \"(\" \")\"", "quotes=(0:</4 0:>/4 0:(/4 0:)/4)"},
      {"quotes: none", "quotes=()"},
      {"quotes: \"<\"", ""},
      {"content: inherit; quotes: initial", "content=inherit; quotes=initial"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.css), c.expected) << c.css;
}

TEST(PropertyParser, QuirksModeAcceptsUnitlessLengthsAndHashlessColours) {
  using style::ParsingMode;
  EXPECT_EQ(parse("width: 10; margin-top: 5; color: ff0000", ParsingMode::Quirks),
            "width=10px; margin-top=5px; color=#ff0000ff");
  EXPECT_EQ(parse("line-height: 2", ParsingMode::Quirks), "line-height=2");  // still a number
  // The tokenizer reads 008000 as the number 8000, and padding to six digits restores the colour.
  EXPECT_EQ(parse("background-color: 008000", ParsingMode::Quirks), "background-color=#008000ff");
  EXPECT_EQ(parse("width: 10; color: ff0000"), "");
  // Chromium keeps both quirks out of border, border-<side>, background and font.
  EXPECT_EQ(parse("border: 3 solid 0000ff; background: ff0000; font: 12 serif", ParsingMode::Quirks), "");
  // These shorthands do take the quirks. f00 starts with a letter, so it is an identifier and
  // expands as three digits to ff0000. 00f below is the number 0 with the unit f, which leaves
  // "0f" and pads to 00000f, not 0000ff.
  EXPECT_EQ(parse("padding: 1 2; border-color: f00", ParsingMode::Quirks),
            "padding-top=1px; padding-right=2px; padding-bottom=1px; padding-left=2px; "
            "border-top-color=#ff0000ff; border-right-color=#ff0000ff; border-bottom-color=#ff0000ff; "
            "border-left-color=#ff0000ff");
  // Digits lose their leading zeros in the token; Chromium pads the rest to six.
  EXPECT_EQ(parse("color: 00f; background-color: 1a2b3c", ParsingMode::Quirks),
            "color=#00000fff; background-color=#1a2b3cff");
}

TEST(PropertyParser, Colours) {
  // Fractions round to the nearest byte: 50% of 255 is 127.5 and gives 80 in hex, and an alpha of
  // 0.25 is 63.75 and gives 40. Channels outside the range are clamped, so rgb(300, -5, 0) is pure
  // red, but mixing commas and spaces drops the colour.
  const Case cases[] = {
      {"color: red", "color=#ff0000ff"},
      {"color: ReD", "color=#ff0000ff"},
      {"color: #abc", "color=#aabbccff"},
      {"color: #abcd", "color=#aabbccdd"},
      {"color: #a0b0c0", "color=#a0b0c0ff"},
      {"color: #a0b0c080", "color=#a0b0c080"},
      {"color: #abcde", ""},
      {"color: rgb(255, 128, 0)", "color=#ff8000ff"},
      {"color: rgb(100%, 50%, 0%)", "color=#ff8000ff"},
      {"color: rgba(0, 0, 255, 0.5)", "color=#0000ff80"},
      {"color: rgb(0 0 255 / 50%)", "color=#0000ff80"},
      {"color: rgb(300, -5, 0)", "color=#ff0000ff"},
      {"color: rgb(1, 2)", ""},
      {"color: rgb(1 2, 3)", ""},
      {"color: hsl(120, 100%, 25%)", "color=#008000ff"},
      {"color: hsla(240deg, 100%, 50%, 0.25)", "color=#0000ff40"},
      {"color: hsl(0.5turn, 100%, 50%)", "color=#00ffffff"},
      {"color: transparent", "color=#00000000"},
      {"color: currentColor", "color=currentcolor"},
      {"color: nosuchcolour", ""},
      {"border-top-color: rebeccapurple", "border-top-color=#663399ff"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.css), c.expected) << c.css;
}

TEST(PropertyParser, Shorthands) {
  // A shorthand sets all its longhands or none: `margin: 1px foo` leaves nothing, and parts not
  // given are written as `initial` so that they reset earlier values. Missing box sides copy the
  // opposite one, so 1px 2px 3px gives left 2px. Each radius is a horizontal and vertical pair.
  // With one `none`, list-style sets the type; a second sets the image.
  const Case cases[] = {
      {"margin: 1px", "margin-top=1px; margin-right=1px; margin-bottom=1px; margin-left=1px"},
      {"margin: 1px 2px 3px", "margin-top=1px; margin-right=2px; margin-bottom=3px; margin-left=2px"},
      {"padding: 1px 2px 3px 4px", "padding-top=1px; padding-right=2px; padding-bottom=3px; padding-left=4px"},
      {"margin: 1px 2px 3px 4px 5px", ""},
      {"margin: 1px foo", ""},
      {"border-width: 1px 2px",
       "border-top-width=1px; border-right-width=2px; border-bottom-width=1px; "
       "border-left-width=2px"},
      {"border-top: 2px dashed red", "border-top-width=2px; border-top-style=k3; border-top-color=#ff0000ff"},
      {"border-left: solid", "border-left-width=initial; border-left-style=k4; border-left-color=initial"},
      {"border-top: 2px 3px solid", ""},
      {"border-radius: 4px / 50%",
       "border-top-left-radius=4px 50%; border-top-right-radius=4px 50%; "
       "border-bottom-right-radius=4px 50%; border-bottom-left-radius=4px 50%"},
      {"border-radius: 1px 2px",
       "border-top-left-radius=1px 1px; border-top-right-radius=2px 2px; "
       "border-bottom-right-radius=1px 1px; border-bottom-left-radius=2px 2px"},
      {"background: url(bg.png) no-repeat right top #fff",
       "background-color=#ffffffff; background-image=url(/game/bg.png); background-repeat=k3; "
       "background-attachment=initial; background-position=100% 0%"},
      {"background: red",
       "background-color=#ff0000ff; background-image=initial; background-repeat=initial; "
       "background-attachment=initial; background-position=initial"},
      {"background: linear-gradient(red, blue) navy",
       "background-color=#000080ff; background-image=url(); "
       "background-repeat=initial; background-attachment=initial; "
       "background-position=initial"},
      {"background: red blue", ""},
      {"background-position: center", "background-position=50% 50%"},
      {"background-position: top", "background-position=50% 0%"},
      {"background-position: top left", "background-position=0% 0%"},
      {"background-position: 10px bottom", "background-position=10px 100%"},
      {"background-position: top 10px", ""},
      {"background-position: left right", ""},
      {"background-repeat: repeat no-repeat", "background-repeat=k1"},
      {"font: bold italic 12px/1.5 Georgia, \"Times New Roman\", serif",
       "font-style=k1; font-variant=initial; font-weight=700; font-size=12px; line-height=1.5; "
       "font-family=[Georgia,Times New Roman,serif]"},
      {"font: 80% sans-serif",
       "font-style=initial; font-variant=initial; font-weight=initial; font-size=80%; "
       "line-height=initial; font-family=[sans-serif]"},
      {"font: 12px", ""},  // the family is required
      {"font: bold", ""},
      {"list-style: square inside", "list-style-type=k3; list-style-position=k1; list-style-image=initial"},
      {"list-style: none", "list-style-type=k0; list-style-position=initial; list-style-image=initial"},
      {"list-style: none none", "list-style-type=k0; list-style-position=initial; list-style-image=url()"},
      {"overflow: hidden auto", "overflow-x=k1; overflow-y=k3"},
      {"margin: inherit", "margin-top=inherit; margin-right=inherit; margin-bottom=inherit; margin-left=inherit"},
      {"border: 1px solid",
       "border-top-width=1px; border-top-style=k4; border-top-color=initial; "
       "border-right-width=1px; border-right-style=k4; border-right-color=initial; "
       "border-bottom-width=1px; border-bottom-style=k4; border-bottom-color=initial; "
       "border-left-width=1px; border-left-style=k4; border-left-color=initial"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.css), c.expected) << c.css;
}

TEST(PropertyParser, FamiliesUrlsAndKeywords) {
  // The four backslashes in the literal are two in the CSS, an escaped backslash that ends up as a
  // folder separator; %20 is decoded, and the query and fragment are cut off. A cursor image is
  // skipped in favour of the keyword after it, and without that keyword the declaration is
  // dropped.
  const Case cases[] = {
      {"font-family: Times   New Roman, MONOSPACE", "font-family=[Times New Roman,monospace]"},
      {"font-family: 'a b', c", "font-family=[a b,c]"},
      {"font-family: a,", ""},
      {"font-family: a 'b'", ""},
      {"font-family: inherit, serif", ""},
      {"background-image: url('img/a b.png')", "background-image=url(/game/img/a b.png)"},
      {"background-image: url(/abs/x.png)", "background-image=url(/abs/x.png)"},
      {"background-image: url(img\\\\bg%20one.png?v=2#top)", "background-image=url(/game/img/bg one.png)"},
      {"background-image: url(file:///abs/y.png)", "background-image=url(/abs/y.png)"},
      {"background-image: none", "background-image=url()"},
      {"cursor: url(x.cur), pointer", "cursor=k3"},
      {"cursor: url(x.cur)", ""},
      {"text-decoration: underline overline", "text-decoration=k3"},
      {"text-decoration: underline underline", ""},
      {"text-decoration: underline dotted red", "text-decoration=k1"},
      {"display: INLINE-block", "display=k3"},
      {"display: run-in", ""},
      {"color: inherit !important", "color=inherit!"},
      {"nosuch-property: 1px; color: red", "color=#ff0000ff"},
      {"color: red red", ""},
      {"color:", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.css), c.expected) << c.css;
}

// A page's author hears once of each declaration that the engine drops:
// the property when it is unknown, else the value.
TEST(PropertyParser, ReportsWhatItDropsOnceEach) {
  dom::report_page_problems_always();
  // Capture has to begin before the parsing, and GetCapturedStderr() below ends it.
  testing::internal::CaptureStderr();
  // The same list is parsed twice but each message is expected once, so the record of what was
  // reported must outlast a single parse call.
  for (int i = 0; i < 2; i++)
    style::parse_declarations(css::parse_declaration_list("colour: red; display: run-in; color: navy; width: 10pxx"),
                              {});
  // The whole output is compared, so any other text on stderr fails the test, as does a message
  // out of declaration order. `color: navy` is accepted and adds no line.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "kestro: the CSS property \"colour\" is not supported\n"
            "kestro: the CSS value \"display: run-in\" is not supported\n"
            "kestro: the CSS value \"width: 10pxx\" is not supported\n");
}

}  // namespace
