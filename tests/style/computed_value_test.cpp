/*
 * Checks the values the style engine computes from small pieces of markup: lengths turned into
 * pixels, calc(), the fonts chosen, inheritance, display fix-ups and the user agent's defaults.
 * Most tests build a StyledPage, which parses and styles the markup, and then look up elements by
 * id to compare fields of their computed style. Expected numbers follow from the font sizes set in
 * the markup, so changing a size there shifts the em, rem, ex and percentage results below it.
 * Parsing mode matters too: a few tests ask for quirks mode, and one lets the engine take the mode
 * from the document.
 */
#include <gtest/gtest.h>

#include "font/font.h"
#include "style_test_support.h"

namespace {

using style::Length;
using style::Side;

// Values checked against Chromium's getComputedStyle on the same markup.
TEST(ComputedValues, LengthUnits) {
  // Root, body and div have different font sizes (20, 10 and 16px), so a unit resolved against the
  // wrong element gives a wrong number and not a lucky match.
  StyledPage page(R"(<html style="font-size: 20px"><body style="font-size: 10px">
    <div id=u style="font-size: 16px; margin-top: 12pt; margin-right: 1pc; margin-bottom: 1in; margin-left: 2.54cm;
                     padding-top: 10mm; padding-right: 2em; padding-bottom: 1.5rem; padding-left: 4Q; width: 50%;
                     text-indent: -1em">
      <p id=em style="font-size: 2em; margin-left: 1em">x</p>
      <p id=rem style="font-size: 0.5rem">x</p>
      <p id=pct style="font-size: 150%; line-height: 150%">x</p>
    </div>)");
  const style::ComputedStyle& u = page.style("u");
  // Absolute units go by 96px to the inch: 12pt is 12 * 96 / 72 = 16, a pica is 12pt, and 2.54cm
  // is one inch.
  EXPECT_FLOAT_EQ(u.margin[Side::Top].value, 16);
  EXPECT_FLOAT_EQ(u.margin[Side::Right].value, 16);
  EXPECT_FLOAT_EQ(u.margin[Side::Bottom].value, 96);
  EXPECT_FLOAT_EQ(u.margin[Side::Left].value, 96);
  // 10 * 96 / 25.4 = 37.795. A Q is a quarter of a millimetre, so the 4Q below come to a tenth of
  // this.
  EXPECT_NEAR(u.padding[Side::Top].value, 37.795, 0.001);
  EXPECT_FLOAT_EQ(u.padding[Side::Right].value, 32);   // em of the element's own font
  EXPECT_FLOAT_EQ(u.padding[Side::Bottom].value, 30);  // rem of the root's
  EXPECT_NEAR(u.padding[Side::Left].value, 3.7795, 0.001);
  EXPECT_EQ(u.width, Length::percent(50));  // percentages wait for layout
  EXPECT_EQ(u.text_indent, Length::px(-16));

  EXPECT_FLOAT_EQ(page.style("em").font_size.px, 32);  // font-size em is the parent's
  // Font size has to be settled before other lengths: the margin's 1em is the element's new 32px,
  // not the parent's 16px.
  EXPECT_EQ(page.style("em").margin[Side::Left], Length::px(32));
  EXPECT_FLOAT_EQ(page.style("rem").font_size.px, 10);
  EXPECT_FLOAT_EQ(page.style("pct").font_size.px, 24);
  EXPECT_EQ(page.style("pct").line_height.type, style::LineHeight::Type::Px);
  EXPECT_FLOAT_EQ(page.style("pct").line_height.value, 36);
}

TEST(ComputedValues, Calc) {
  StyledPage page(R"(<html style="font-size: 10px"><div id=c style="font-size: 20px; width: calc(100% - 20px);
      margin-left: calc(1em + 2px); padding-left: calc(10px - 20px); text-indent: calc(50% / 2);
      max-width: calc(2 * (1rem + 5%)); margin-right: calc(5px - 1em); border-left: calc(0.5em) solid"></div>)");
  const style::ComputedStyle& c = page.style("c");
  // Length::calc takes the pixels first and the percentage second. Both parts stay apart until
  // resolve() gets the base: 100% of 200 less 20 is 180.
  EXPECT_EQ(c.width, Length::calc(-20, 100));
  EXPECT_FLOAT_EQ(c.width.resolve(200), 180);
  // With no percentage in it, calc() ends as a plain pixel length: 1em is 20, plus 2. Likewise 50%
  // / 2 below ends as a plain percentage.
  EXPECT_EQ(c.margin[Side::Left], Length::px(22));
  EXPECT_EQ(c.padding[Side::Left], Length::px(0));    // negative where lengths cannot be: 0
  EXPECT_EQ(c.margin[Side::Right], Length::px(-15));  // margins may be negative
  EXPECT_EQ(c.text_indent, Length::percent(25));
  // The factor reaches both parts: 2 * (10px + 5%) is 20px + 10%.
  EXPECT_EQ(c.max_width, Length::calc(20, 10));
  EXPECT_EQ(c.border[Side::Left].width, 10);

  // The valid width: 5px stands first so that there is something to fall back on when the second
  // declaration is dropped. Ten thousand open brackets also show that reading stops at some depth
  // instead of exhausting the stack.
  std::string deep = "<div id=d style='width: 5px; width: ";
  for (int i = 0; i < 10000; ++i) deep += "calc(";
  deep += "1px'></div>";
  StyledPage nested(deep);
  EXPECT_EQ(nested.style("d").width, Length::px(5));  // too deep to read: dropped
}

// The two expected widths are about 0.459 and 0.528 of the 16px font size. The common shortcut of
// 1ex = 0.5em would give 8 for both and fail both checks.
TEST(ComputedValues, ExUsesTheFontsXHeight) {
  StyledPage page(
      R"(<div id=serif style="width: 1ex"></div><div id=sans style="width: 1ex; font-family: sans-serif"></div>)");
  EXPECT_NEAR(page.style("serif").width.value, 7.34375, 0.05);  // Liberation Serif, 16px
  EXPECT_NEAR(page.style("sans").width.value, 8.45312, 0.05);   // Liberation Sans, 16px
}

// The style holds the font its font properties pick, found once: a child
// that changes none shares its parent's; font-size in ex measures the
// parent's font.
TEST(ComputedValues, StyleHoldsItsResolvedFont) {
  StyledPage page(R"(<div id=a style="font: bold 20px sans-serif"><span id=b>x</span>
                     <span id=c style="font-size: 10px">y</span>
                     <span id=d style="font-family: serif; font-size: 2ex">z</span></div>)");
  const style::ComputedStyle& a = page.style("a");
  // The checks below go through this pointer, so the test has to stop here if it is null.
  ASSERT_TRUE(a.font);
  EXPECT_EQ(a.font->family, "Liberation Sans");
  EXPECT_EQ(pango_font_description_get_weight(a.font->description.get()), PANGO_WEIGHT_BOLD);
  // Compares the pointers, not the fonts' contents: b must hold the very same font object as its
  // parent, while c, differing in size alone, must hold another.
  EXPECT_EQ(page.style("b").font, a.font);
  EXPECT_NE(page.style("c").font, a.font);
  // The size has to come from the parent's sans-serif font, since the element's own serif font
  // cannot be picked until its size is known.
  EXPECT_NEAR(page.style("d").font_size.px, 2 * a.font->metrics.x_height, 0.01);
}

TEST(ComputedValues, LineHeightKeepsNumbersAndNormal) {
  StyledPage page(R"(<div id=n style="line-height: 1.5; font-size: 10px"><p id=child style="font-size: 20px">x</p></div>
                     <div id=e style="line-height: 2em; font-size: 10px"><p id=echild style="font-size: 20px">x</p></div>
                     <div id=normal></div>)");
  // A child at 20px thus gets lines of 1.5 * 20 = 30px. With 2em the parent's 2 * 10 = 20px is
  // what comes down, whatever the child's font size.
  EXPECT_EQ(page.style("child").line_height.type, style::LineHeight::Type::Number);  // inherits as the number
  EXPECT_FLOAT_EQ(page.style("child").line_height.value, 1.5);
  EXPECT_EQ(page.style("echild").line_height.type, style::LineHeight::Type::Px);  // inherits as the length
  EXPECT_FLOAT_EQ(page.style("echild").line_height.value, 20);
  EXPECT_EQ(page.style("normal").line_height.type, style::LineHeight::Type::Normal);
}

TEST(ComputedValues, ColoursCurrentColorAndInheritance) {
  StyledPage page(R"(<div id=outer style="color: rgb(10, 20, 30); margin-top: 3px; border: 1px solid">
      <p id=inherits style="margin-top: inherit; border-left-color: currentColor; background-color: currentcolor">x</p>
      <p id=own style="color: rgba(1, 2, 3, 0.5); border-top: 2px solid">y</p>
      <p id=initial style="color: initial; margin-top: unset">z</p>
    </div>)");
  const style::ComputedStyle& outer = page.style("outer");
  EXPECT_EQ(outer.border[Side::Top].color, rgb(10, 20, 30));  // the initial border colour is currentColor
  const style::ComputedStyle& inherits = page.style("inherits");
  // Margin and background do not inherit by themselves. The first takes the parent's 3px because
  // the markup says inherit, the second follows the element's own colour, which is inherited.
  EXPECT_EQ(inherits.color, rgb(10, 20, 30));
  EXPECT_EQ(inherits.margin[Side::Top], Length::px(3));
  EXPECT_EQ(inherits.background_color, rgb(10, 20, 30));
  EXPECT_EQ(inherits.border[Side::Left].width, 0);  // no style, no width
  // currentColor follows the element's own colour and carries its alpha along: 0.5 * 255 = 127.5,
  // rounded to 128.
  EXPECT_EQ(page.style("own").border[Side::Top].color, rgb(1, 2, 3, 128));
  EXPECT_EQ(page.style("initial").color, rgb(0, 0, 0));
  // For a property that does not inherit, unset means the initial value, so neither the parent's
  // 3px nor the user agent's 1em for p shows up.
  EXPECT_EQ(page.style("initial").margin[Side::Top], Length::px(0));
}

TEST(ComputedValues, BorderWidthsSnapAsChromiumDoes) {
  StyledPage page(R"(<div id=a style="border: 0.5px solid; border-right-width: 2.7px; border-bottom: thick double;
                                     border-left: medium none"></div>)");
  const style::ComputedStyle& a = page.style("a");
  // Widths under a pixel go up to 1 and larger ones are cut down to whole pixels: 0.5 gives 1, 2.7
  // gives 2. The keyword thick is 5, and a border of style none has no width whatever was asked
  // for.
  EXPECT_EQ(a.border[Side::Top].width, 1);
  EXPECT_EQ(a.border[Side::Right].width, 2);
  EXPECT_EQ(a.border[Side::Bottom].width, 5);
  EXPECT_EQ(a.border[Side::Left].width, 0);
}

TEST(ComputedValues, FontSizeKeywordsAndTheMonospaceRule) {
  struct Case {
    const char* markup;
    // In pixels, from a default of 16, or 13 where the family is the lone generic monospace. The
    // keywords larger and smaller multiply and divide by 1.2. A size that goes back to a keyword,
    // even through 1em or 100%, is rescaled when the family enters or leaves monospace; nested
    // code elements shrink once, not twice.
    float size;
  };
  const Case cases[] = {
      {"<p id=x style='font-size: xx-small'>", 9},
      {"<p id=x style='font-size: small'>", 13},
      {"<p id=x style='font-size: x-large'>", 24},
      {"<p id=x style='font-size: xxx-large'>", 48},
      {"<p id=x style='font-size: larger'>", 19.2f},
      {"<p id=x style='font-size: smaller'>", 16 / 1.2f},
      {"<pre id=x>", 13},
      {"<p id=x style='font-family: monospace; font-size: small'>", 12},
      {"<p id=x style='font-family: monospace, monospace'>", 16},  // only the generic alone shrinks
      {"<pre id=x style='font-size: 1em'>", 13},                   // em of a keyword size scales too
      {"<pre id=x style='font-size: 100%'>", 13},
      {"<pre id=x style='font-size: 20px'>", 20},           // absolute sizes stay
      {"<pre><span id=x style='font-family: serif'>", 16},  // and back out of monospace
      {"<pre style='font-size: 1em'><span id=x style='font-family: serif'>", 16},
      {"<div style='font-size: 20px'><pre id=x>", 20},  // under an absolute size nothing changes
      {"<code><code id=x>", 13},
  };
  for (const Case& c : cases) {
    StyledPage page(std::string("<!DOCTYPE html>") + c.markup);
    EXPECT_FLOAT_EQ(page.style("x").font_size.px, c.size) << c.markup;
  }
  // The same markup gives 12 in the standards cases above.
  StyledPage quirks("<p id=x style='font-family: monospace; font-size: small'>", style::ParsingMode::Quirks);
  EXPECT_FLOAT_EQ(quirks.style("x").font_size.px, 10);  // quirks mode's own table
}

TEST(ComputedValues, FontWeightsAndFamilies) {
  StyledPage page(R"(<div style="font-weight: 300"><b id=bolder style="font-weight: bolder">x</b></div>
                     <b><span id=lighter style="font-weight: lighter">y</span></b>
                     <p id=families style="font-family: 'Droid Serif', Georgia, serif">z</p>)");
  // Relative weights move in steps from the parent's weight: bolder than 300 is 400, not 700.
  EXPECT_EQ(page.style("bolder").font_weight, 400);
  EXPECT_EQ(page.style("lighter").font_weight, 400);  // lighter than 700
  // The list is kept as one string, without the quotes and the spaces after commas;
  // font_families() splits it into the names again.
  EXPECT_EQ(page.style("families").font_family, "Droid Serif,Georgia,serif");
  std::vector<std::string_view> expected{"Droid Serif", "Georgia", "serif"};
  EXPECT_EQ(page.style("families").font_families(), expected);
}

TEST(ComputedValues, DisplayIsBlockifiedForFloatsAbsolutesAndTheRoot) {
  StyledPage page(R"(<html id=root style="display: inline"><span id=float style="float: left">a</span>
                     <span id=abs style="position: absolute; float: right; display: inline-table">b</span>
                     <span id=cell style="float: left; display: table-cell">c</span>
                     <div id=none style="display: none; float: left">d</div>
                     <div id=scroll style="overflow-x: hidden">e</div>)");
  EXPECT_EQ(page.style("root").display, style::Display::Block);
  EXPECT_EQ(page.style("float").display, style::Display::Block);
  // Blockifying keeps the inner kind: inline-table becomes table, while a table-cell becomes a
  // plain block. Absolute positioning also cancels the float, and display: none stays as it is.
  EXPECT_EQ(page.style("abs").display, style::Display::Table);
  EXPECT_EQ(page.style("abs").float_, style::Float::None);
  EXPECT_EQ(page.style("cell").display, style::Display::Block);
  EXPECT_EQ(page.style("none").display, style::Display::None);
  EXPECT_EQ(page.style("scroll").overflow_y, style::Overflow::Auto);  // visible beside hidden becomes auto
}

TEST(ComputedValues, UserAgentDefaultsMatchChromium) {
  StyledPage page(R"(<!DOCTYPE html><body id=body><h1 id=h1>a</h1><h5 id=h5>b</h5><ul id=ul><li id=li>c
                     <ol id=ol><li>d<ul id=ul3></ul></ol></ul><a id=a href=x>e</a><table id=table><tr><th id=th>f</th></tr></table>
                     <input id=text><button id=button>g</button><hr id=hr>)");
  EXPECT_EQ(page.style("body").margin[Side::Left], Length::px(8));
  EXPECT_FLOAT_EQ(page.style("h1").font_size.px, 32);
  // Margins are in em of the heading's own size: 0.67 * 32 = 21.44. For h5 the font is 0.83 * 16 =
  // 13.28px and the margin 1.67 * 13.28 = 22.1776.
  EXPECT_NEAR(page.style("h1").margin[Side::Top].value, 21.44, 0.001);
  EXPECT_EQ(page.style("h1").font_weight, 700);
  EXPECT_NEAR(page.style("h5").margin[Side::Bottom].value, 22.1776, 0.001);
  EXPECT_EQ(page.style("ul").padding[Side::Left], Length::px(40));
  EXPECT_EQ(page.style("li").display, style::Display::ListItem);
  EXPECT_EQ(page.style("ol").margin[Side::Top], Length::px(0));  // nested lists lose their margins
  // The marker goes by nesting depth, counting ol as well: this list is the third level.
  EXPECT_EQ(page.style("ul3").list_style_type, style::ListStyleType::Square);
  EXPECT_EQ(page.style("a").color, rgb(0, 0, 238));
  EXPECT_EQ(page.style("a").text_decoration.line, style::TextDecorationUnderline);
  EXPECT_EQ(page.style("a").cursor, style::Cursor::Pointer);
  EXPECT_FLOAT_EQ(page.style("table").border_spacing.horizontal, 2);
  EXPECT_EQ(page.style("th").text_align, style::TextAlign::Center);
  EXPECT_EQ(page.style("body").text_align, style::TextAlign::Start);
  EXPECT_EQ(page.style("th").vertical_align.keyword, style::VerticalAlignKeyword::Middle);
  EXPECT_NEAR(page.style("text").font_size.px, 13.3333, 0.001);
  EXPECT_EQ(page.style("text").border[Side::Top].width, 2);
  EXPECT_EQ(page.style("text").border[Side::Top].style, style::BorderStyle::Inset);
  EXPECT_EQ(page.style("button").background_color, rgb(239, 239, 239));
  EXPECT_EQ(page.style("button").box_sizing, style::BoxSizing::BorderBox);
  EXPECT_EQ(page.style("hr").border[Side::Top].color, rgb(128, 128, 128));
  EXPECT_EQ(page.style("hr").margin[Side::Left], Length::make_auto());
}

TEST(ComputedValues, QuirksModeTablesDoNotInheritFonts) {
  const char* markup = R"(<body style="font-size: 20px; font-weight: bold; color: red">
                          <table id=t><tr><td id=c>x</td></tr></table><form id=f></form>)";
  StyledPage quirks(markup, style::ParsingMode::Quirks);
  // The table starts again from the initial 16px and weight 400, and the cell inherits from the
  // table, not from the body's 20px bold.
  EXPECT_FLOAT_EQ(quirks.style("c").font_size.px, 16);
  EXPECT_EQ(quirks.style("c").font_weight, 400);
  EXPECT_EQ(quirks.style("c").color, rgb(255, 0, 0));  // colour still inherits
  // In quirks mode a form has a bottom margin of 1em, here the body's 20px; in standards mode it
  // has none.
  EXPECT_EQ(quirks.style("f").margin[Side::Bottom], Length::px(20));
  // The markup has no doctype, yet this page is styled in standards mode: StyledPage does not go
  // by the document when no mode is given.
  StyledPage standards(markup);
  EXPECT_FLOAT_EQ(standards.style("c").font_size.px, 20);
  EXPECT_EQ(standards.style("f").margin[Side::Bottom], Length::px(0));

  // Without a mode given, the engine takes the document's: no doctype is quirks.
  for (auto [prefix, size] : {std::pair{"", 16.0f}, {"<!DOCTYPE html>", 20.0f}}) {
    auto document = dom::parse_html(std::string(prefix) + markup);
    // Built directly, without StyledPage, so that no mode is passed. The cell is then searched for
    // by hand.
    style::StyleEngine engine(*document);
    const dom::Element* cell = nullptr;
    for (const dom::Element* e : document->elements()) {
      if (e->id() == "c") cell = e;
    }
    ASSERT_TRUE(cell);
    EXPECT_FLOAT_EQ(engine.style_of(*cell).font_size.px, size) << prefix;
  }
}

TEST(ComputedValues, AnonymousStyleInheritsOnly) {
  StyledPage page(
      R"(<div id=d style="color: rgb(1, 2, 3); font-size: 20px; margin: 5px; border: 1px solid; display: table">x</div>)");
  // The display is the caller's choice and the rest comes from d: inherited properties are copied,
  // the others return to their initial values. The border colour is still d's text colour, as its
  // initial value is currentColor and colour inherits.
  style::ComputedStyle anonymous = style::anonymous_style(page.style("d"), style::Display::TableRow);
  EXPECT_EQ(anonymous.color, rgb(1, 2, 3));
  EXPECT_FLOAT_EQ(anonymous.font_size.px, 20);
  EXPECT_EQ(anonymous.margin[Side::Top], Length::px(0));
  EXPECT_EQ(anonymous.border[Side::Top].width, 0);
  EXPECT_EQ(anonymous.border[Side::Top].color, rgb(1, 2, 3));
  EXPECT_EQ(anonymous.display, style::Display::TableRow);
}

}  // namespace
