/*
 * Builds small pages from old-style HTML and checks how attributes such as border, align, size and
 * bgcolor show up in computed style. Each test creates one StyledPage from its markup and then
 * looks elements up by id, so the ids in the markup tie it to the expectations below. Because the
 * computed result is read, the checks cover inheritance from rows, tables and body as well as the
 * attributes themselves. The font test also calls the legacy size parser directly.
 */
#include <gtest/gtest.h>

#include "style/presentational_hints.h"
#include "style_test_support.h"

namespace {

using style::Length;
using style::Side;

// The expected values are what Chromium's getComputedStyle gives for the
// same markup.
TEST(PresentationalHints, Tables) {
  // Table t carries most of the attributes at once; the smaller tables each single out one matter:
  // zero values, a border colour, floating, and the alignment of header cells.
  StyledPage page(R"(<!DOCTYPE html>
    <table id=t border=1 cellpadding=5 cellspacing=3 bgcolor=red width=50% height=40 align=center background=bg.png>
      <tr id=tr valign=top align=right bgcolor="#00f"><td id=td>x</td>
      <td id=td2 nowrap width=30 height=40 bgcolor=#0f0 align=center valign=bottom>y</td></tr></table>
    <table id=t0 border=0 width=0><tr><td id=td0>a</td></tr></table>
    <table id=tcolor border=2 bordercolor=red cellpadding=0><tr><td id=tdcolor>a</td></tr></table>
    <table id=tleft align=left><tr><td>a</td></tr></table>
    <table><tr align=right><th id=th-right>a</th></tr><tr style="text-align: left"><th id=th-left>b</th></tr></table>)",
                  style::ParsingMode::Standards, "/game");
  const style::ComputedStyle& t = page.style("t");
  EXPECT_EQ(t.border[Side::Top].width, 1);
  EXPECT_EQ(t.border[Side::Top].style, style::BorderStyle::Outset);
  // cellspacing is one number that fills both axes.
  EXPECT_FLOAT_EQ(t.border_spacing.horizontal, 3);
  EXPECT_FLOAT_EQ(t.border_spacing.vertical, 3);
  EXPECT_EQ(t.background_color, rgb(255, 0, 0));
  // The relative address is resolved against the /game folder passed to the page.
  EXPECT_EQ(t.background_image, "/game/bg.png");
  EXPECT_EQ(t.width, Length::percent(50));
  EXPECT_EQ(t.height, Length::px(40));
  // Centring a table means auto margins on both sides; align=left on tleft below makes the table
  // float instead.
  EXPECT_EQ(t.margin[Side::Left], Length::make_auto());
  EXPECT_EQ(t.margin[Side::Right], Length::make_auto());

  const style::ComputedStyle& tr = page.style("tr");
  EXPECT_EQ(tr.vertical_align.keyword, style::VerticalAlignKeyword::Top);
  // The align attribute gives the Webkit variants, which also position block children, unlike the
  // plain CSS values that act on inline content.
  EXPECT_EQ(tr.text_align, style::TextAlign::WebkitRight);
  EXPECT_EQ(tr.background_color, rgb(0, 0, 255));

  const style::ComputedStyle& td = page.style("td");
  // A cell gets a 1px line because the table has a border, not a copy of the table's width: with
  // border=4 in the next test the cells still have 1.
  EXPECT_EQ(td.border[Side::Left].width, 1);
  EXPECT_EQ(td.border[Side::Left].style, style::BorderStyle::Inset);
  EXPECT_EQ(td.padding[Side::Top], Length::px(5));
  EXPECT_EQ(td.vertical_align.keyword, style::VerticalAlignKeyword::Top);  // inherited from the row
  EXPECT_EQ(td.text_align, style::TextAlign::WebkitRight);

  // The cell's own attributes win over what the row would hand down: center over right, and bottom
  // over top.
  const style::ComputedStyle& td2 = page.style("td2");
  EXPECT_EQ(td2.white_space, style::WhiteSpace::Nowrap);
  EXPECT_EQ(td2.width, Length::px(30));
  EXPECT_EQ(td2.height, Length::px(40));
  EXPECT_EQ(td2.text_align, style::TextAlign::WebkitCenter);
  EXPECT_EQ(td2.vertical_align.keyword, style::VerticalAlignKeyword::Bottom);
  EXPECT_EQ(td2.background_color, rgb(0, 255, 0));

  EXPECT_EQ(page.style("t0").border[Side::Top].style, style::BorderStyle::None);
  EXPECT_EQ(page.style("t0").width, Length::make_auto());  // width=0 is ignored on tables
  EXPECT_EQ(page.style("td0").border[Side::Top].width, 0);
  // Without cellpadding a cell keeps its default padding of 1px, while the cellpadding=0 of tcolor
  // really brings it to 0.
  EXPECT_EQ(page.style("td0").padding[Side::Top], Length::px(1));

  // A border colour changes the look from outset and inset to solid, on the table and on its
  // cells.
  EXPECT_EQ(page.style("tcolor").border[Side::Top].style, style::BorderStyle::Solid);
  EXPECT_EQ(page.style("tcolor").border[Side::Top].color, rgb(255, 0, 0));
  EXPECT_EQ(page.style("tdcolor").border[Side::Top].style, style::BorderStyle::Solid);
  EXPECT_EQ(page.style("tdcolor").border[Side::Top].color, rgb(255, 0, 0));
  EXPECT_EQ(page.style("tdcolor").padding[Side::Top], Length::px(0));

  EXPECT_EQ(page.style("tleft").float_, style::Float::Left);
  // A th centres only where its row is aligned to start.
  EXPECT_EQ(page.style("th-right").text_align, style::TextAlign::WebkitRight);
  // Here the row is aligned by an inline style, so the header cell inherits the plain Left and not
  // a Webkit variant.
  EXPECT_EQ(page.style("th-left").text_align, style::TextAlign::Left);
}

// frame picks the table's sides; rules collapses the borders, draws the
// lines it names on the cells (or the groups) and hides the table's own
// border unless the table sets one.
TEST(PresentationalHints, TableFrameAndRules) {
  StyledPage page(R"(<!DOCTYPE html>
    <table id=frame frame=hsides border=4><tr><td id=frame-cell>a</td></tr></table>
    <table id=cols rules=cols><colgroup id=cols-group><col></colgroup>
      <tbody id=cols-body><tr><td id=cols-cell>a</td></tr></tbody></table>
    <table id=groups rules=groups border=2><colgroup id=groups-colgroup><col id=groups-col></colgroup>
      <tbody id=groups-body><tr id=groups-row><td id=groups-cell>a</td></tr></tbody></table>
    <table id=colour bordercolor=red><tr><td id=colour-cell>a</td></tr></table>
    <table id=rows rules=rows bordercolor=blue border=1><tr><td id=rows-cell>a</td></tr></table>)",
                  style::ParsingMode::Standards, "/game");
  using style::BorderStyle;
  // One element and what its borders must compute to. The style is listed for all four sides, but
  // the width only for top and right, because in these cases the top matches the bottom and the
  // right matches the left.
  struct Case {
    const char* id;
    style::BorderCollapse collapse;
    float top_width, right_width;
    BorderStyle top, right, bottom, left;
  };
  const auto separate = style::BorderCollapse::Separate, collapse = style::BorderCollapse::Collapse;
  // A side whose style is None or Hidden computes to width 0 whatever was asked for, so the frame
  // table with border=4 has 4 at the top and 0 at the right. With rules=cols and no border
  // attribute the table's own sides are Hidden, and the cells carry the vertical lines. With
  // rules=groups the column group has the left and right lines and the body the top and bottom
  // ones, while the cells have none; border=2 keeps the table's Outset sides. A bordercolor alone
  // draws nothing.
  const Case cases[] = {
      {"frame", separate, 4, 0, BorderStyle::Solid, BorderStyle::Hidden, BorderStyle::Solid, BorderStyle::Hidden},
      {"frame-cell", separate, 1, 1, BorderStyle::Inset, BorderStyle::Inset, BorderStyle::Inset, BorderStyle::Inset},
      {"cols", collapse, 0, 0, BorderStyle::Hidden, BorderStyle::Hidden, BorderStyle::Hidden, BorderStyle::Hidden},
      {"cols-cell", collapse, 0, 1, BorderStyle::None, BorderStyle::Solid, BorderStyle::None, BorderStyle::Solid},
      {"cols-group", collapse, 0, 0, BorderStyle::None, BorderStyle::None, BorderStyle::None, BorderStyle::None},
      {"cols-body", collapse, 0, 0, BorderStyle::None, BorderStyle::None, BorderStyle::None, BorderStyle::None},
      {"groups", collapse, 2, 2, BorderStyle::Outset, BorderStyle::Outset, BorderStyle::Outset, BorderStyle::Outset},
      {"groups-cell", collapse, 0, 0, BorderStyle::None, BorderStyle::None, BorderStyle::None, BorderStyle::None},
      {"groups-colgroup", collapse, 0, 1, BorderStyle::None, BorderStyle::Solid, BorderStyle::None, BorderStyle::Solid},
      {"groups-col", collapse, 0, 0, BorderStyle::None, BorderStyle::None, BorderStyle::None, BorderStyle::None},
      {"groups-body", collapse, 1, 0, BorderStyle::Solid, BorderStyle::None, BorderStyle::Solid, BorderStyle::None},
      {"groups-row", collapse, 0, 0, BorderStyle::None, BorderStyle::None, BorderStyle::None, BorderStyle::None},
      {"colour", separate, 0, 0, BorderStyle::None, BorderStyle::None, BorderStyle::None, BorderStyle::None},
      {"colour-cell", separate, 0, 0, BorderStyle::None, BorderStyle::None, BorderStyle::None, BorderStyle::None},
      {"rows", collapse, 1, 1, BorderStyle::Solid, BorderStyle::Solid, BorderStyle::Solid, BorderStyle::Solid},
      {"rows-cell", collapse, 1, 0, BorderStyle::Solid, BorderStyle::None, BorderStyle::Solid, BorderStyle::None},
  };
  for (const Case& c : cases) {
    // Adds the element's id to failures, which would otherwise look alike for all rows.
    SCOPED_TRACE(c.id);
    const style::ComputedStyle& s = page.style(c.id);
    EXPECT_EQ(s.border_collapse, c.collapse);
    EXPECT_EQ(s.border[Side::Top].width, c.top_width);
    EXPECT_EQ(s.border[Side::Right].width, c.right_width);
    EXPECT_EQ(s.border[Side::Top].style, c.top);
    EXPECT_EQ(s.border[Side::Right].style, c.right);
    EXPECT_EQ(s.border[Side::Bottom].style, c.bottom);
    EXPECT_EQ(s.border[Side::Left].style, c.left);
  }
  // The colour is stored even though this table has no visible border.
  EXPECT_EQ(page.style("colour").border[Side::Top].color, rgb(255, 0, 0));
  // The colour set on the table is also used for the lines that rules puts on its cells.
  EXPECT_EQ(page.style("rows-cell").border[Side::Top].color, rgb(0, 0, 255));
}

TEST(PresentationalHints, FontAndLegacyColours) {
  StyledPage page(R"(<font id=f1 color=red face="Verdana, Arial" size=+2>x</font><font id=f2 size=-1>x</font>
    <font id=f3 size=9>x</font><font id=f4 size=0>x</font><font id=f5 size=" +1">x</font><font id=f6 size=abc>x</font>
    <font id=c1 color="#12">x</font><font id=c2 color=chucknorris>x</font><font id=c3 color="#abc">x</font>
    <pre><font id=mono size=2>x</font></pre>)");
  EXPECT_EQ(page.style("f1").color, rgb(255, 0, 0));
  EXPECT_EQ(page.style("f1").font_family, "Verdana,Arial");
  // A signed size counts from the default of 3, so +2 is size 5, which is 24px where the medium
  // size is 16px. In the same way -1 is size 2, or 13px.
  EXPECT_FLOAT_EQ(page.style("f1").font_size.px, 24);
  EXPECT_FLOAT_EQ(page.style("f2").font_size.px, 13);
  // Sizes are held within 1 to 7: 9 becomes 7, and the 0 of f4 becomes 1.
  EXPECT_FLOAT_EQ(page.style("f3").font_size.px, 48);
  EXPECT_FLOAT_EQ(page.style("f4").font_size.px, 10);
  // The leading space is skipped before the sign is read: 3 + 1 is size 4.
  EXPECT_FLOAT_EQ(page.style("f5").font_size.px, 18);
  // A size that is not a number is ignored, which leaves the 16px default.
  EXPECT_FLOAT_EQ(page.style("f6").font_size.px, 16);
  // Two digits are padded with a zero to "120" and split in three, one digit for each channel: 1,
  // 2, 0.
  EXPECT_EQ(page.style("c1").color, rgb(1, 2, 0));
  // Characters that are not hex digits become zeros, giving c00c0000000. One more zero makes the
  // length divisible by three; the thirds c00c, 0000 and 0000 are cut to their first two digits,
  // so red is c0, or 192.
  EXPECT_EQ(page.style("c2").color, rgb(192, 0, 0));
  // Exactly three hex digits after the hash are doubled instead, so a becomes aa, or 170.
  EXPECT_EQ(page.style("c3").color, rgb(170, 187, 204));
  EXPECT_FLOAT_EQ(page.style("mono").font_size.px, 12);  // size=2 is `small`, monospace table

  // The result is one more than the size: 7 gives 8. For -9 the sum 3 - 9 is held at 1, which
  // gives 2.
  EXPECT_EQ(style::legacy_font_size_keyword("7"), 8);
  EXPECT_EQ(style::legacy_font_size_keyword("-9"), 2);
  EXPECT_EQ(style::legacy_font_size_keyword(""), std::nullopt);
}

TEST(PresentationalHints, BlocksImagesRulesAndLists) {
  StyledPage page(R"(<body id=body bgcolor=yellow text=green link=blue leftmargin=0 topmargin=3 marginwidth=10>
    <div id=div align=center>x<table id=table-in-center><tr><td id=td-in-center>t</td></tr></table></div><p id=p align=right>x</p><h1 id=h1 align=justify>x</h1>
    <img id=img width=40 height=30 border=2 align=left hspace=3 vspace=4>
    <img id=mid align=middle><img id=abs align=absmiddle><img id=pct width="50%" height="20.5" border=0>
    <hr id=hr size=5 width=50% color=red align=left>
    <ul id=ul type=square><li id=li type=circle>x</ul><ol id=ol type=a></ol><ol id=oli type=I></ol>
    <br id=br clear=all><pre id=pre wrap>x</pre><a id=a href=x>link</a><a id=plain>no href</a>)");
  const style::ComputedStyle& body = page.style("body");
  EXPECT_EQ(body.background_color, rgb(255, 255, 0));
  EXPECT_EQ(body.color, rgb(0, 128, 0));
  EXPECT_EQ(body.margin[Side::Left], Length::px(10));  // marginwidth comes after leftmargin
  EXPECT_EQ(body.margin[Side::Right], Length::px(10));
  // topmargin sets the bottom margin too, just as marginwidth sets both left and right.
  EXPECT_EQ(body.margin[Side::Top], Length::px(3));
  EXPECT_EQ(body.margin[Side::Bottom], Length::px(3));

  EXPECT_EQ(page.style("div").text_align, style::TextAlign::WebkitCenter);
  EXPECT_EQ(page.style("td-in-center").text_align, style::TextAlign::Start);  // tables start over
  EXPECT_EQ(page.style("p").text_align, style::TextAlign::WebkitRight);
  // justify maps to the ordinary CSS value, unlike center and right above.
  EXPECT_EQ(page.style("h1").text_align, style::TextAlign::Justify);

  const style::ComputedStyle& img = page.style("img");
  EXPECT_EQ(img.width, Length::px(40));
  EXPECT_EQ(img.height, Length::px(30));
  EXPECT_EQ(img.border[Side::Top].width, 2);
  // An image border is solid, where the same attribute on a table gives outset.
  EXPECT_EQ(img.border[Side::Top].style, style::BorderStyle::Solid);
  EXPECT_EQ(img.float_, style::Float::Left);
  // The float from align=left turns the inline image into a block; the same attribute also sets
  // the vertical alignment checked next.
  EXPECT_EQ(img.display, style::Display::Block);
  EXPECT_EQ(img.vertical_align.keyword, style::VerticalAlignKeyword::Top);
  EXPECT_EQ(img.margin[Side::Left], Length::px(3));
  EXPECT_EQ(img.margin[Side::Top], Length::px(4));
  // middle and absmiddle are different alignments and must not be folded into one.
  EXPECT_EQ(page.style("mid").vertical_align.keyword, style::VerticalAlignKeyword::WebkitBaselineMiddle);
  EXPECT_EQ(page.style("abs").vertical_align.keyword, style::VerticalAlignKeyword::Middle);
  EXPECT_EQ(page.style("pct").width, Length::percent(50));
  // The fraction of a pixel is kept.
  EXPECT_EQ(page.style("pct").height, Length::px(20.5));
  // border=0 still sets the solid style on an image, while on table t0 it leaves the style at
  // None.
  EXPECT_EQ(page.style("pct").border[Side::Top].style, style::BorderStyle::Solid);

  const style::ComputedStyle& hr = page.style("hr");
  // The size includes the 1px borders at top and bottom: 5 - 2 leaves 3.
  EXPECT_EQ(hr.height, Length::px(3));
  EXPECT_EQ(hr.width, Length::percent(50));
  EXPECT_EQ(hr.border[Side::Top].style, style::BorderStyle::Solid);
  EXPECT_EQ(hr.border[Side::Top].color, rgb(255, 0, 0));
  // color paints both the border and the inside, so the rule shows as one solid bar.
  EXPECT_EQ(hr.background_color, rgb(255, 0, 0));
  // With left fixed at 0 and right at auto, the free space falls on the right.
  EXPECT_EQ(hr.margin[Side::Left], Length::px(0));
  EXPECT_EQ(hr.margin[Side::Right], Length::make_auto());

  EXPECT_EQ(page.style("ul").list_style_type, style::ListStyleType::Square);
  // The item's own type replaces the square it would inherit from the list.
  EXPECT_EQ(page.style("li").list_style_type, style::ListStyleType::Circle);
  // The type letter is case-sensitive: "a" means lower-case letters, and "I" on the next list
  // upper-case Roman numerals.
  EXPECT_EQ(page.style("ol").list_style_type, style::ListStyleType::LowerAlpha);
  EXPECT_EQ(page.style("oli").list_style_type, style::ListStyleType::UpperRoman);
  EXPECT_EQ(page.style("br").clear, style::Clear::Both);
  EXPECT_EQ(page.style("pre").white_space, style::WhiteSpace::PreWrap);
  EXPECT_EQ(page.style("a").color, rgb(0, 0, 255));      // body link=...
  EXPECT_EQ(page.style("plain").color, rgb(0, 128, 0));  // not a link: inherits body text=...
}

}  // namespace
