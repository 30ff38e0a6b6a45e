#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "style_test_support.h"

namespace {

using style::Length;

// Each rule sets a colour; the elements' ids name which rule should win.
constexpr const char* kCascadePage = R"html(<!DOCTYPE html>
<html><head>
<style>
  #by-id { color: rgb(1, 0, 0) }
  .by-class { color: rgb(2, 0, 0) }
  p { color: rgb(3, 0, 0) }
  p.later { color: rgb(4, 0, 0) }
  p.later { color: rgb(5, 0, 0) }
  .important { color: rgb(6, 0, 0) !important }
  .style-important { color: rgb(7, 0, 0) !important }
  .invalid-later { color: rgb(8, 0, 0); color: nonsense; color: rgb(8 0) }
  p, p::: { color: rgb(99, 0, 0) }
  * { background-color: rgb(0, 0, 9) }
  input { display: block !important }
  div.scope p.in-scope { margin-top: 10px }
  @media print { p { margin-left: 99px } }
</style>
<style>
  p.second-sheet { color: rgb(10, 0, 0) }
</style>
</head><body>
<p id=by-id class=by-class>a</p>
<p id=class-beats-tag class=by-class>b</p>
<p id=tag>c</p>
<p id=later class=later>d</p>
<p id=important class=important style="color: rgb(50, 0, 0)">e</p>
<p id=style-important class=style-important style="color: rgb(51, 0, 0) !important">f</p>
<p id=invalid-later class=invalid-later>g</p>
<p id=second-sheet class=second-sheet>h</p>
<table id=hinted bgcolor=red><tr><td>i</td></tr></table>
<input id=hidden type=hidden>
<div class=scope><div><p id=in-scope class=in-scope>j</p></div></div>
<div class=other><p id=out-of-scope class=in-scope>k</p></div>
</body></html>)html";

TEST(Cascade, OriginImportanceSpecificityAndOrder) {
  StyledPage page(kCascadePage);
  struct Case {
    const char* id;
    uint8_t red;
  };
  const Case cases[] = {
      {"by-id", 1},            // an id beats a class
      {"class-beats-tag", 2},  // a class beats a tag
      {"tag", 3},
      {"later", 5},             // equal specificity: the later rule wins
      {"important", 6},         // !important in a sheet beats the style attribute
      {"style-important", 51},  // !important in the style attribute beats !important in a sheet
      {"invalid-later", 8},     // invalid declarations leave the valid one in force
      {"second-sheet", 10},     // later sheets come later in the cascade
  };
  for (const Case& c : cases) EXPECT_EQ(page.style(c.id).color, rgb(c.red, 0, 0)) << c.id;
}

TEST(Cascade, PresentationalHintsSitBetweenUserAgentAndAuthor) {
  StyledPage page(kCascadePage);
  // `* { background-color }` has specificity 0 and still beats bgcolor.
  EXPECT_EQ(page.style("hinted").background_color, rgb(0, 0, 9));
  StyledPage plain("<table id=t bgcolor=red><tr><td>x</td></tr></table>");
  EXPECT_EQ(plain.style("t").background_color, rgb(255, 0, 0));
}

TEST(Cascade, UserAgentImportantBeatsAuthorImportant) {
  StyledPage page(kCascadePage);
  EXPECT_EQ(page.style("hidden").display, style::Display::None);
}

TEST(Cascade, DescendantRulesMatchOnlyInsideTheirAncestors) {
  StyledPage page(kCascadePage);
  EXPECT_EQ(page.style("in-scope").margin[style::Top], Length::px(10));
  EXPECT_EQ(page.style("out-of-scope").margin[style::Top], Length::px(16));  // the user agent's 1em
  EXPECT_EQ(page.style("tag").margin[style::Left], Length::px(0));           // @media print is skipped
}

// A linked sheet and what it imports resolve against their own folders.
TEST(Cascade, LinkedAndImportedSheetsFromLocalFiles) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / ("kestro-style-" + std::to_string(::getpid()));
  fs::create_directories(folder / "css" / "more");
  std::ofstream(folder / "css" / "main.css") << "@import url(more/extra.css);\n#a { color: rgb(1, 2, 3) }\n"
                                                "#b { background-image: url(../img/bg.png) }\n";
  std::ofstream(folder / "css" / "more" / "extra.css") << "#a { color: rgb(9, 9, 9); margin-top: 7px }\n"
                                                          "@import 'main.css';\n";
  std::string base = folder.string();
  StyledPage page(R"(<link rel="Stylesheet" href="css/main.css"><link rel=stylesheet href=missing.css>
                     <link rel="alternate stylesheet" href="css/more/extra.css">
                     <p id=a>x</p><p id=b>y</p>)",
                  style::ParsingMode::Standards, base);
  EXPECT_EQ(page.style("a").color, rgb(1, 2, 3));                // the importing sheet comes later
  EXPECT_EQ(page.style("a").margin[style::Top], Length::px(7));  // the imported rule applies
  EXPECT_EQ(page.style("b").background_image, base + "/css/../img/bg.png");
  fs::remove_all(folder);
}

// A sheet saved in the ANSI code page (here windows-1251) still matches
// the page's UTF-8 class names.
TEST(Cascade, LinkedSheetInTheAnsiCodePage) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / ("kestro-style-1251-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::ofstream(folder / "cp1251.css") << ".\xE3\xEB\xE0\xE2\xE0 { color: rgb(1, 2, 3) }";  // ".глава" in windows-1251
  // The ANSI code page follows the locale variables; set them for this page only.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    ::unsetenv(name);
  }
  ::setenv("LANG", "ru_RU.CP1251", 1);
  StyledPage page(
      "<link rel=stylesheet href=cp1251.css><p id=p class=\"\xD0\xB3\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xB0\">x</p>",
      style::ParsingMode::Standards, folder.string());
  for (const auto& [name, value] : saved) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  EXPECT_EQ(page.style("p").color, rgb(1, 2, 3));
  fs::remove_all(folder);
}

TEST(Cascade, RestyleAfterStateChange) {
  StyledPage page(R"(<style>
      a:hover { color: rgb(1, 2, 3) }
      div:hover p { margin-top: 5px }
    </style>
    <a id=link href=x>a</a><div id=box><p id=inner>b</p></div><p id=other>c</p>)");
  dom::Element& link = const_cast<dom::Element&>(page.element("link"));
  link.set_state(dom::State::Hover, true);
  const dom::Element* changed_link[] = {&link};
  style::RestyleResult paint = page.styles.restyle_after_state_change(changed_link);
  EXPECT_EQ(paint.change, style::StyleChange::Paint);
  ASSERT_EQ(paint.changed.size(), 1u);
  EXPECT_EQ(paint.changed[0], &link);
  EXPECT_EQ(page.style("link").color, rgb(1, 2, 3));

  dom::Element& box = const_cast<dom::Element&>(page.element("box"));
  box.set_state(dom::State::Hover, true);
  const dom::Element* changed_box[] = {&box};
  style::RestyleResult layout = page.styles.restyle_after_state_change(changed_box);
  EXPECT_EQ(layout.change, style::StyleChange::Layout);
  ASSERT_EQ(layout.changed.size(), 1u);
  EXPECT_EQ(layout.changed[0], &page.element("inner"));

  // No rule looks at :focus: naming the state skips the work.
  EXPECT_EQ(page.styles.restyle_after_state_change(changed_box, dom::State::Focus).change, style::StyleChange::None);

  box.set_state(dom::State::Hover, false);
  style::RestyleResult back = page.styles.restyle_after_state_change(changed_box);
  EXPECT_EQ(page.style("inner").margin[style::Top], Length::px(16));
  EXPECT_EQ(back.change, style::StyleChange::Layout);
}

// Where ::first-line or ::first-letter rules style a page, the box tree
// holds styles made from the elements' own: a colour change makes them
// again.
TEST(Cascade, RestyleUnderFirstLineRulesLaysOutAgain) {
  StyledPage page(R"(<style>a:hover { color: rgb(1, 2, 3) } p::first-line { font-size: 20px }</style>
    <p><a id=link href=x>a</a></p>)");
  dom::Element& link = const_cast<dom::Element&>(page.element("link"));
  link.set_state(dom::State::Hover, true);
  const dom::Element* changed[] = {&link};
  EXPECT_EQ(page.styles.restyle_after_state_change(changed).change, style::StyleChange::Layout);
}

// A sibling combinator after a state pseudo-class carries the change to
// later siblings.
TEST(Cascade, RestyleReachesSiblingsThroughCombinators) {
  StyledPage page(
      R"(<style>input:checked + label { font-weight: bold } input:checked ~ p { color: rgb(1, 2, 3) }</style>
    <div><input id=box type=checkbox><label id=label>a</label><span>b</span><p id=p>c</p></div>)");
  dom::Element& box = const_cast<dom::Element&>(page.element("box"));
  box.set_state(dom::State::Checked, true);
  const dom::Element* changed[] = {&box};
  style::RestyleResult result = page.styles.restyle_after_state_change(changed, dom::State::Checked);
  EXPECT_EQ(result.change, style::StyleChange::Layout);
  std::vector<const dom::Element*> expected{&page.element("label"), &page.element("p")};
  EXPECT_EQ(result.changed, expected);
  EXPECT_EQ(page.style("label").font_weight, 700);
  EXPECT_EQ(page.style("p").color, rgb(1, 2, 3));
}

// A deep page styles without recursion; whatever depth the parser keeps,
// the deepest element still inherits from the top.
TEST(Cascade, DeepNesting) {
  std::string html = "<style>div div { padding-left: 1px } .x { color: rgb(1, 1, 1) }</style><div class=x>";
  for (int i = 0; i < 10000; ++i) html += "<div>";
  html += "<span>x</span>";
  StyledPage page(html);
  const dom::Element& deepest = *page.document->elements().back();
  EXPECT_EQ(page.styles.style_of(deepest).color, rgb(1, 1, 1));
  EXPECT_EQ(page.styles.style_of(deepest).padding[style::Left], deepest.has_tag("div") ? Length::px(1) : Length::px(0));
}

}  // namespace
