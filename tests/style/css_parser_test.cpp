/*
 * Feeds CSS text to the parser and the tokenizer and compares what comes back with literal
 * expectations. The table of rule cases goes through dump, which writes a parsed sheet back as
 * text, so one string comparison covers imports, selectors, declaration order and importance.
 * Other tests call the declaration-list parser and the tokenizer directly. The last two use
 * truncated, binary and very deeply nested input, where finishing matters more than the exact
 * result.
 */
#include "css/parser.h"

#include <gtest/gtest.h>

namespace {

// A sheet as text: one "selector { name: value [!important]; ... }" per
// rule, values as written. Inputs have no CR, FF or NUL, so token offsets
// refer to the input itself.
std::string dump(std::string_view input) {
  css::StyleSheet sheet = css::parse_style_sheet(input);
  std::string out;
  // The sheet keeps imports in a list of their own, so they print ahead of the rules and the
  // output cannot show where an import stood among them.
  for (const std::string& url : sheet.imports) out += "@import " + url + "\n";
  for (const css::StyleRule& rule : sheet.rules) {
    out += rule.selector_text + " {";
    for (const css::Declaration& d : rule.declarations) {
      out += " " + d.name + ":";
      // An empty value has no first or last token to take offsets from, so it prints as "color:;".
      // Otherwise the slice runs from the start of the first token to the end of the last: spacing
      // inside the value survives, while comments and spaces around it do not.
      if (!d.value.empty())
        out += " " + std::string(input.substr(d.value.front().offset, d.value.back().end - d.value.front().offset));
      if (d.important) out += " !important";
      out += ";";
    }
    out += " }\n";
  }
  return out;
}

struct Case {
  const char* name;
  const char* css;
  const char* expected;
};

// Each expected string is exactly what dump returns, final newline included. In the unclosed
// string case the token covers the quote and abc but not the newline, so the semicolon on the next
// line still ends the declaration. In the escape case \63 is hex for "c"; the "o" is no hex digit
// and ends the escape, which gives "color". The media cases show a screen without monochrome or a
// dark preference.
const Case cases[] = {
    {"plain rule", "p { color: red; margin: 0 auto }", "p { color: red; margin: 0 auto; }\n"},
    {"names lower-cased, values kept", "P{COLOR:Red}", "P { color: Red; }\n"},
    {"important with spaces", "a { color: red ! IMPORTANT ; x: y!important }",
     "a { color: red !important; x: y !important; }\n"},
    {"comments anywhere", "/*a*/p/*b*/{/*c*/color/*d*/:/*e*/red/*f*/}", "p { color: red; }\n"},
    {"declaration without colon dropped", "p { color red; margin: 0 }", "p { margin: 0; }\n"},
    {"junk before a declaration dropped up to the semicolon", "p { 12px; {a:b}; color: red }", "p { color: red; }\n"},
    {"semicolon inside brackets does not end a declaration", "p { x: f(a;b); y: [c;d]; z: 1 }",
     "p { x: f(a;b); y: [c;d]; z: 1; }\n"},
    {"braces inside a value are balanced", "p { x: {a; b}; y: 2 } q { z: 3 }", "p { x: {a; b}; y: 2; }\nq { z: 3; }\n"},
    {"at-rule inside a block dropped", "p { @foo bar { x: y } color: red }", "p { color: red; }\n"},
    {"empty value kept for the property layer", "p { color: ; }", "p { color:; }\n"},
    {"unclosed block closes at the end", "p { color: red", "p { color: red; }\n"},
    {"unclosed string ends at the newline", "p { content: \"abc\n; color: red }",
     "p { content: \"abc; color: red; }\n"},
    {"rule without a block dropped", "p { a: b } q", "p { a: b; }\n"},
    {"unknown at-rule with a block skipped", "@font-face { font-family: x } p { a: b }", "p { a: b; }\n"},
    {"unknown at-rule ending in a semicolon skipped", "@charset \"utf-8\"; @namespace x; p { a: b }", "p { a: b; }\n"},
    {"media screen kept", "@media screen { p { a: b } q { c: d } } r { e: f }",
     "p { a: b; }\nq { c: d; }\nr { e: f; }\n"},
    {"media list with all", "@media print, all { p { a: b } }", "p { a: b; }\n"},
    {"media print skipped", "@media print { p { a: b } } q { c: d }", "q { c: d; }\n"},
    {"media not print kept", "@media not print { p { a: b } }", "p { a: b; }\n"},
    {"media features of the view's size are unknown", "@media screen and (max-width: 100px) { p { a: b } } q { c: d }",
     "q { c: d; }\n"},
    {"media features that do not depend on the view",
     "@media (color) { a { a: b } } @media screen and (prefers-color-scheme: dark) { b { a: b } }"
     "@media not all and (monochrome) { c { a: b } } @media (hover: hover) and (pointer: fine) { d { a: b } }",
     "a { a: b; }\nc { a: b; }\nd { a: b; }\n"},
    {"nested media", "@media screen { @media print { p { a: b } } q { c: d } }", "q { c: d; }\n"},
    {"stray junk inside media dropped, closing brace kept", "@media all { junk } p { a: b }", "p { a: b; }\n"},
    {"CDO and CDC ignored at the top", "<!-- p { a: b } -->", "p { a: b; }\n"},
    {"import before rules", "@import url(a.css); @import \"b.css\" screen; @import 'c.css' print; p { a: b }",
     "@import a.css\n@import b.css\np { a: b; }\n"},
    {"import after a rule ignored", "p { a: b } @import 'late.css';", "p { a: b; }\n"},
    {"selector text kept as written", "  div  >  p.x , #y  { a: b }", "div  >  p.x , #y { a: b; }\n"},
    {"bracket in selector hides a brace", "a[x=\"{\"] { a: b }", "a[x=\"{\"] { a: b; }\n"},
    {"escapes in identifiers", "p { \\63olor: red }", "p { color: red; }\n"},
};

TEST(CssParser, RulesAndErrorRecovery) {
  // All rows share this one assertion, so the name is what tells them apart in a failure.
  for (const Case& c : cases) EXPECT_EQ(dump(c.css), c.expected) << c.name;
}

TEST(CssParser, DeclarationListOfAStyleAttribute) {
  // Of the six pieces between the semicolons, the blank one, "bad" (no colon) and "{x}" (no name)
  // are dropped, which leaves three.
  std::string input = "color: red; ; bad; margin:0 !important; {x}; width: 1px";
  std::vector<css::Declaration> list = css::parse_declaration_list(input);
  // Stops the test here on a wrong count, since the indexing below would otherwise run past the
  // end.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "color");
  EXPECT_EQ(list[1].name, "margin");
  EXPECT_TRUE(list[1].important);
  EXPECT_EQ(list[2].name, "width");
}

TEST(CssTokenizer, NumbersStringsUrlsAndEscapes) {
  std::string input = css::preprocess("1.5e2px -.5% +3 10 #a1 url( x.png ) url(a b) 'it\\'s' \\41 x\r\ny");
  std::vector<css::Token> t = css::tokenize(input);
  // Whitespace tokens are left out so that each index below matches one written item.
  std::vector<css::Token> kept;
  for (auto& token : t) {
    if (!token.is(css::TokenType::Whitespace)) kept.push_back(token);
  }
  ASSERT_EQ(kept.size(), 10u);
  EXPECT_EQ(kept[0].type, css::TokenType::Dimension);
  // The "e" is followed by a digit, so it starts an exponent and not the unit: 1.5 times 10
  // squared.
  EXPECT_DOUBLE_EQ(kept[0].number, 150);
  EXPECT_EQ(kept[0].value, "px");
  EXPECT_EQ(kept[1].type, css::TokenType::Percentage);
  EXPECT_DOUBLE_EQ(kept[1].number, -0.5);
  EXPECT_EQ(kept[2].type, css::TokenType::Number);
  EXPECT_DOUBLE_EQ(kept[2].number, 3);
  EXPECT_TRUE(kept[3].is_integer);
  EXPECT_EQ(kept[4].type, css::TokenType::Hash);
  EXPECT_EQ(kept[4].value, "a1");
  EXPECT_TRUE(kept[4].is_id);
  EXPECT_EQ(kept[5].type, css::TokenType::Url);
  EXPECT_EQ(kept[5].value, "x.png");
  // The space inside the unquoted address is followed by more text, which spoils the token; it
  // still swallows everything up to the bracket, so it counts as one.
  EXPECT_EQ(kept[6].type, css::TokenType::BadUrl);
  EXPECT_EQ(kept[7].type, css::TokenType::String);
  EXPECT_EQ(kept[7].value, "it's");
  EXPECT_EQ(kept[8].type, css::TokenType::Ident);
  // The space after \41 ends the hex digits and belongs to the escape, so "A" and "x" form one
  // identifier.
  EXPECT_EQ(kept[8].value, "Ax");
  EXPECT_EQ(kept[9].value, "y");
}

// Inputs that end in the middle of a token or hold bytes CSS never
// expects: the parser must neither crash nor read past the end.
TEST(CssParser, TruncatedAndBinaryInput) {
  // The entry with NUL bytes passes its length of 10, because building the string from a plain
  // literal would stop at the first NUL.
  const std::string inputs[] = {
      "p{x:\\",
      "p{x:url(",
      "p{x:url(a",
      "p{x:url(a\\",
      "p{x:'a\\",
      "@media",
      "@import",
      "@",
      "p{x:1e",
      "p{x:1e+",
      "p{x:#",
      "p{x:-",
      "p{x:--",
      "/*",
      "p{/*",
      "<!-",
      "p{x:f(",
      "u+",
      std::string("p{x:\0\x00y}\xff\xfe", 10),
      "\xf0\x9f\x98",
      "p{x:\\\n}",
  };
  for (const std::string& input : inputs) {
    css::StyleSheet sheet = css::parse_style_sheet(input);
    EXPECT_LE(sheet.rules.size(), 1u) << input;
    // The same bytes go through the other entry point as well; only returning from it counts.
    css::parse_declaration_list(input);
  }
}

// Ten thousand unclosed brackets, braces and functions: parsed without
// recursion, so no stack overflow and no quadratic walk.
TEST(CssParser, DeepNestingDoesNotRecurse) {
  std::string deep = "p { x: ";
  for (int i = 0; i < 10000; ++i) deep += "f([{";
  // The first closing brace matches just the innermost open one. The q block is then still inside
  // an open square bracket and becomes part of the value of x, hence one rule and not two.
  deep += " } q { a: b }";
  css::StyleSheet sheet = css::parse_style_sheet(deep);
  ASSERT_EQ(sheet.rules.size(), 1u);
  EXPECT_EQ(sheet.rules[0].selector_text, "p");

  // None of these blocks is closed, yet the rule at the bottom must still reach the sheet, because
  // screen applies at each level.
  std::string media;
  for (int i = 0; i < 10000; ++i) media += "@media screen {";
  media += "p { a: b }";
  EXPECT_EQ(css::parse_style_sheet(media).rules.size(), 1u);
}

}  // namespace
