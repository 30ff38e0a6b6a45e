// The property table against CSS 2.1's property index (Appendix F) and the
// later modules for the properties CSS 2.1 lacks: every longhand's initial
// value and inheritance, and that the computed style behaves by them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "style/shorthand_parser.h"
#include "style_test_support.h"

namespace {

using style::Inherits;

struct IndexRow {
  const char* name;
  const char* initial;  // as the standard gives it
  Inherits inherits;
  const char* other;         // some value that is not the initial one; null where the
                             // property shows only on ::before and ::after (generated_content_test)
  const char* context = "";  // declarations that make the property show
};

// Where the index leaves the initial value to the user agent (color,
// font-family) the row holds ours; text-align's "nameless value that acts
// as left" under ltr is written `start`; the border colours' "the value of
// the color property" is `currentColor`.
const IndexRow property_index[] = {
    {"color", "black", Inherits::Yes, "rgb(1, 2, 3)"},
    {"font-family", "serif", Inherits::Yes, "monospace"},
    {"font-size", "medium", Inherits::Yes, "20px"},
    {"font-weight", "normal", Inherits::Yes, "bold"},
    {"font-style", "normal", Inherits::Yes, "italic"},
    {"font-variant", "normal", Inherits::Yes, "small-caps"},
    {"line-height", "normal", Inherits::Yes, "2"},
    {"text-align", "start", Inherits::Yes, "center"},
    {"direction", "ltr", Inherits::Yes, "rtl"},
    {"text-indent", "0", Inherits::Yes, "5px"},
    {"text-transform", "none", Inherits::Yes, "uppercase"},
    {"letter-spacing", "normal", Inherits::Yes, "2px"},
    {"word-spacing", "normal", Inherits::Yes, "2px"},
    {"white-space", "normal", Inherits::Yes, "pre"},
    {"visibility", "visible", Inherits::Yes, "hidden"},
    {"cursor", "auto", Inherits::Yes, "pointer"},
    {"user-select", "auto", Inherits::Yes, "none"},
    {"list-style-type", "disc", Inherits::Yes, "square"},
    {"list-style-position", "outside", Inherits::Yes, "inside"},
    {"list-style-image", "none", Inherits::Yes, "url(a.png)"},
    {"border-collapse", "separate", Inherits::Yes, "collapse"},
    {"border-spacing", "0", Inherits::Yes, "2px"},
    {"caption-side", "top", Inherits::Yes, "bottom"},
    {"empty-cells", "show", Inherits::Yes, "hide"},
    {"quotes", "auto", Inherits::Yes, "\"<\" \">\""},  // CSS Generated Content Level 3
    {"display", "inline", Inherits::No, "block"},
    {"position", "static", Inherits::No, "relative"},
    {"float", "none", Inherits::No, "left"},
    {"clear", "none", Inherits::No, "both"},
    {"overflow-x", "visible", Inherits::No, "hidden"},  // CSS Overflow Module Level 3
    {"overflow-y", "visible", Inherits::No, "hidden"},
    {"box-sizing", "content-box", Inherits::No, "border-box"},  // CSS Basic User Interface Level 3
    {"table-layout", "auto", Inherits::No, "fixed"},
    {"unicode-bidi", "normal", Inherits::No, "embed"},
    {"top", "auto", Inherits::No, "1px"},
    {"right", "auto", Inherits::No, "1px"},
    {"bottom", "auto", Inherits::No, "1px"},
    {"left", "auto", Inherits::No, "1px"},
    {"z-index", "auto", Inherits::No, "1"},
    {"width", "auto", Inherits::No, "10px"},
    {"height", "auto", Inherits::No, "10px"},
    {"min-width", "0", Inherits::No, "1px"},
    {"min-height", "0", Inherits::No, "1px"},
    {"max-width", "none", Inherits::No, "10px"},
    {"max-height", "none", Inherits::No, "10px"},
    {"margin-top", "0", Inherits::No, "1px"},
    {"margin-right", "0", Inherits::No, "1px"},
    {"margin-bottom", "0", Inherits::No, "1px"},
    {"margin-left", "0", Inherits::No, "1px"},
    {"padding-top", "0", Inherits::No, "1px"},
    {"padding-right", "0", Inherits::No, "1px"},
    {"padding-bottom", "0", Inherits::No, "1px"},
    {"padding-left", "0", Inherits::No, "1px"},
    {"border-top-width", "medium", Inherits::No, "1px", "border-style: solid"},
    {"border-right-width", "medium", Inherits::No, "1px", "border-style: solid"},
    {"border-bottom-width", "medium", Inherits::No, "1px", "border-style: solid"},
    {"border-left-width", "medium", Inherits::No, "1px", "border-style: solid"},
    {"border-top-style", "none", Inherits::No, "solid"},
    {"border-right-style", "none", Inherits::No, "solid"},
    {"border-bottom-style", "none", Inherits::No, "solid"},
    {"border-left-style", "none", Inherits::No, "solid"},
    {"border-top-color", "currentColor", Inherits::No, "blue", "color: red"},
    {"border-right-color", "currentColor", Inherits::No, "blue", "color: red"},
    {"border-bottom-color", "currentColor", Inherits::No, "blue", "color: red"},
    {"border-left-color", "currentColor", Inherits::No, "blue", "color: red"},
    {"border-top-left-radius", "0", Inherits::No, "2px"},  // CSS Backgrounds and Borders Level 3
    {"border-top-right-radius", "0", Inherits::No, "2px"},
    {"border-bottom-right-radius", "0", Inherits::No, "2px"},
    {"border-bottom-left-radius", "0", Inherits::No, "2px"},
    {"background-color", "transparent", Inherits::No, "red"},
    {"background-image", "none", Inherits::No, "url(a.png)"},
    {"background-repeat", "repeat", Inherits::No, "no-repeat"},
    {"background-position", "0% 0%", Inherits::No, "50% 50%"},
    {"background-attachment", "scroll", Inherits::No, "fixed"},
    {"vertical-align", "baseline", Inherits::No, "top"},
    {"text-decoration", "none", Inherits::No, "underline", "color: red"},
    {"opacity", "1", Inherits::No, "0.5"},  // CSS Color Module Level 3
    {"content", "normal", Inherits::No, nullptr},
    {"counter-reset", "none", Inherits::No, "item 2"},
    {"counter-increment", "none", Inherits::No, "item 2"},
    {"flow", "default", Inherits::No, "vertical"},  // the engine's own
    {"behavior", "none", Inherits::No, "button"},
    {"outline-width", "medium", Inherits::No, "thin", "outline-style: solid"},
    {"outline-style", "none", Inherits::No, "dotted"},
    {"outline-color", "currentColor", Inherits::No, "red", "outline-style: solid"},
    {"margin-inline-start", "0", Inherits::No, "5px"},  // CSS Logical Properties and Values Level 1
    {"margin-inline-end", "0", Inherits::No, "5px"},
    {"padding-inline-start", "0", Inherits::No, "5px"},
    {"padding-inline-end", "0", Inherits::No, "5px"},
};

const IndexRow* index_row(std::string_view name) {
  for (const IndexRow& row : property_index) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

TEST(PropertyTable, EveryLonghandIsInTheIndexWithItsInitialValueAndInheritance) {
  for (int i = 0; i < style::property_count; ++i) {
    const style::PropertyInfo& info = style::property_info(style::PropertyId(i));
    const IndexRow* row = index_row(info.name);
    ASSERT_TRUE(row) << info.name << " is missing from the test's index";
    EXPECT_EQ(info.initial, row->initial) << info.name;
    EXPECT_EQ(info.inherits, row->inherits) << info.name;
    EXPECT_EQ(style::longhand_by_name(info.name), style::PropertyId(i));
  }
}

// For each property: writing its initial value, writing `initial` and
// writing nothing give the same style; a parent's value reaches a child
// only when the property inherits.
TEST(PropertyTable, ComputedStylesFollowTheInitialValuesAndInheritance) {
  for (const IndexRow& row : property_index) {
    if (!row.other) continue;
    std::string name = row.name, context = row.context;
    std::ostringstream html;
    html << "<x-e id=plain style='" << context << "'></x-e>"
         << "<x-e id=initial style='" << context << "; " << name << ": " << row.initial << "'></x-e>"
         << "<x-e id=keyword style='" << context << "; " << name << ": initial'></x-e>"
         << "<x-e id=set style='" << context << "; " << name << ": " << row.other << "'></x-e>"
         << "<x-e style='" << name << ": " << row.other << "'><x-e id=child style='" << context << "'></x-e></x-e>";
    StyledPage page(html.str());
    const style::ComputedStyle& plain = page.style("plain");
    EXPECT_TRUE(page.style("initial") == plain) << name << ": " << row.initial << " is not its initial value";
    EXPECT_TRUE(page.style("keyword") == plain) << name << ": initial";
    EXPECT_FALSE(page.style("set") == plain) << name << ": " << row.other << " has no effect";
    const style::ComputedStyle& expected = row.inherits == Inherits::Yes ? page.style("set") : plain;
    EXPECT_TRUE(page.style("child") == expected)
        << name << (row.inherits == Inherits::Yes ? " does not inherit" : " inherits");
  }
}

// A logical side is the physical side its direction makes it, and of the
// two the declaration the cascade writes later wins.
TEST(PropertyTable, LogicalSidesFollowDirectionAndCascadeOrder) {
  StyledPage page(R"(<style>
      #ltr, #rtl { padding-inline-start: 40px; margin-inline-end: 7px }
      #rtl { direction: rtl }
      #later { padding-left: 3px; padding-inline-start: 40px }
      #earlier { padding-inline-start: 40px; padding-left: 3px }
      .physical { padding-left: 5px }
    </style>
    <div id=ltr></div><div id=rtl></div><div id=later></div><div id=earlier></div>
    <ul id=list class=physical></ul><ul id=rtl-list dir=rtl></ul>)");
  EXPECT_FLOAT_EQ(page.style("ltr").padding[style::Left].value, 40);
  EXPECT_FLOAT_EQ(page.style("ltr").margin[style::Right].value, 7);
  EXPECT_FLOAT_EQ(page.style("rtl").padding[style::Right].value, 40);
  EXPECT_FLOAT_EQ(page.style("rtl").padding[style::Left].value, 0);
  EXPECT_FLOAT_EQ(page.style("rtl").margin[style::Left].value, 7);
  EXPECT_FLOAT_EQ(page.style("later").padding[style::Left].value, 40);
  EXPECT_FLOAT_EQ(page.style("earlier").padding[style::Left].value, 3);
  // The user agent's list indent is logical; an author's physical side wins.
  EXPECT_FLOAT_EQ(page.style("list").padding[style::Left].value, 5);
  EXPECT_FLOAT_EQ(page.style("rtl-list").padding[style::Right].value, 40);
  EXPECT_FLOAT_EQ(page.style("rtl-list").padding[style::Left].value, 0);
}

TEST(PropertyTable, BorderWidthsStartAtMedium) {
  StyledPage page(R"(<div id=solid style="border: solid"></div>
                     <div id=side style="border-left: dashed red"></div>
                     <div id=none style="border: 5px"></div>)");
  for (const style::BorderSide& side : page.style("solid").border) EXPECT_FLOAT_EQ(side.width, 3);
  EXPECT_FLOAT_EQ(page.style("side").border[style::Left].width, 3);
  EXPECT_FLOAT_EQ(page.style("side").border[style::Top].width, 0);  // style none
  EXPECT_FLOAT_EQ(page.style("none").border[style::Top].width, 0);
}

// doc/css.md, the authors' list of what the engine reads, is made from
// the property table. Run the test with KESTRO_WRITE_CSS_DOC=1 to write it
// anew after changing the table.
std::string authors_list() {
  std::ostringstream md;
  md << "# CSS the engine reads\n\n"
     << "This list is made from the engine's property table "
     << "(`platform/layout/style/property_table.inc`) by `style_tests`; do not edit it by hand.\n\n"
     << "Values the engine reads but lays out as another are shown as \"(as ...)\". "
     << "A declaration with any other value is dropped, as browsers drop it. Every property also takes "
     << "`inherit`, `initial` and `unset`.\n\n"
     << "A `<length>` is a number with `px`, `pt`, `pc`, `in`, `cm`, `mm`, `Q`, `em`, `ex`, `rem` or `ch`, "
     << "or `calc()` of them and percentages where the property takes percentages; a `<color>` is a name, "
     << "`#rgb`, `#rrggbb` (with alpha too), `rgb()`, `rgba()`, `hsl()`, `hsla()`, `transparent` or "
     << "`currentColor`.\n\n"
     << "| Property | Values | Initial | Inherited |\n|---|---|---|---|\n";
  for (int i = 0; i < style::property_count; ++i) {
    const style::PropertyInfo& info = style::property_info(style::PropertyId(i));
    std::string values(info.values);
    for (size_t at = values.find('|'); at != std::string::npos; at = values.find('|', at + 2))
      values.replace(at, 1, "\\|");
    md << "| `" << info.name << "` | `" << values << "` | `" << info.initial << "` | "
       << (info.inherits == Inherits::Yes ? "yes" : "no") << " |\n";
  }
  md << "\nShorthands, which set the longhands above:";
  const char* separator = " ";
  for (std::string_view name : style::shorthand_names()) {
    md << separator << "`" << name << "`";
    separator = ", ";
  }
  md << ".\n";
  return md.str();
}

TEST(PropertyTable, AuthorsListIsMadeFromTheTable) {
  const std::string path = KESTRO_SOURCE_DIR "/doc/css.md";
  std::string expected = authors_list();
  if (std::getenv("KESTRO_WRITE_CSS_DOC")) std::ofstream(path, std::ios::binary) << expected;
  std::ifstream in(path, std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, expected) << path << " differs from the property table; run style_tests with "
                               << "KESTRO_WRITE_CSS_DOC=1 to write it anew";
}

}  // namespace
