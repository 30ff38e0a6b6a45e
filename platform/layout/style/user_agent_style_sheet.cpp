/*
 * Supplies the default CSS as text, in two separate pieces: one for every page and one with the
 * quirks mode additions. The main piece is a fixed literal followed by list rules generated in
 * code; the two are joined on the first request and the result is kept for later ones. The quirks
 * text is not part of it, so a caller has to ask for it as well. Both come back as views into
 * static storage, so a caller has nothing to free. Nothing here parses the CSS, so a slip in a
 * rule still compiles.
 */
#include "style/user_agent_style_sheet.h"

#include <string>
#include <vector>

namespace style {

namespace {

// Nested lists lose their vertical margins, and unordered ones change
// their bullet with depth. Written out as plain descendant selectors
// ("ul ul", "ol ul ul", ...) rather than with :is(): bucketed by tag and
// filtered by ancestor tags, they cost nothing on elements that are not
// lists.
std::string nested_list_rules() {
  // Every list tag takes part in the margin rule, dl included, although a dl has no bullets.
  const char* lists[] = {"dir", "dl", "menu", "ol", "ul"};
  // The tags whose bullet follows depth. ol is absent because it keeps its decimal numbers however
  // deep it sits.
  const char* bulleted[] = {"dir", "menu", "ul"};
  // Builds a selector list from one set of tags per nesting level, outermost first, taking every
  // combination. Four tags over three start as "dir", "menu", "ol", "ul" and grow into "dir dir",
  // "dir menu", "dir ul", "menu dir" and so on, 12 selectors in all.
  auto selectors = [](std::initializer_list<std::vector<const char*>> levels) {
    // The single empty prefix is the seed: with no entry at all the loops below would have nothing
    // to extend and the result would stay empty.
    std::vector<std::string> out{""};
    for (const std::vector<const char*>& level : levels) {
      // Collected apart from `out`, which is being iterated and must not grow meanwhile.
      std::vector<std::string> next;
      for (const std::string& prefix : out) {
        // The prefix is empty only at the first level, where the tag stands alone; later a space
        // joins them as the descendant combinator.
        for (const char* tag : level) next.push_back(prefix.empty() ? tag : prefix + " " + tag);
      }
      out = std::move(next);
    }
    std::string list;
    // The separator goes only between selectors: a stray comma would make the list invalid, and
    // CSS then drops the whole rule.
    for (const std::string& s : out) list += (list.empty() ? "" : ", ") + s;
    return list;
  };
  std::vector<const char*> all(std::begin(lists), std::end(lists));
  // ol counts as a level although its own marker never changes, so a ul inside an ol gets a
  // circle. dl does not count: a ul inside only a dl loses its margins but keeps its disc.
  std::vector<const char*> containers{"dir", "menu", "ol", "ul"};
  std::vector<const char*> bullets(std::begin(bulleted), std::end(bulleted));
  // Specificity settles the overlaps: two tags outrank the plain `ul` rule's disc and 1em margins,
  // and three outrank two. A ul inside two lists matches both bullet rules and gets the square, as
  // does any deeper one, since descendant selectors match at any distance. The three rules hold
  // 25, 12 and 48 selectors.
  return selectors({all, all}) + " { margin-top: 0; margin-bottom: 0 }\n" + selectors({containers, bullets}) +
         " { list-style-type: circle }\n" + selectors({containers, containers, bullets}) +
         " { list-style-type: square }\n";
}

// The view refers to a string literal, so it stays valid for the whole run.
std::string_view main_rules() {
  // Order matters between rules of equal specificity: image inputs get `cursor: default` with file
  // inputs, then `pointer` from the rule after it. Margins in em follow the element's own font
  // size: an h1 under 16px text is 32px, so its 0.67em margins are 21.44px. Cells inherit
  // vertical-align from their row and rows from their group; `table > tr` supplies `middle` for
  // rows that have no group.
  return R"css(
html, address, blockquote, body, center, div, figure, figcaption, footer, form, header, hr,
legend, listing, main, p, plaintext, pre, xmp, article, aside, h1, h2, h3, h4, h5, h6, hgroup,
nav, section, search, dl, dt, dd, ol, ul, menu, dir, fieldset, details, summary, optgroup,
option, frameset, frame { display: block }

head, link, meta, script, style, title, base, template, area, datalist, param, noembed,
noframes, rp, audio:not([controls]), dialog:not([open]), [hidden] { display: none }
input[type=hidden i] { display: none !important }

[dir=rtl] { direction: rtl }
[dir=ltr] { direction: ltr }
[dir], bdi { unicode-bidi: isolate }
bdo { unicode-bidi: bidi-override }
bdo[dir] { unicode-bidi: isolate-override }

body { margin: 8px }
p { margin-top: 1em; margin-bottom: 1em }
blockquote, figure { margin: 1em 40px }
address, cite, dfn, em, i, var { font-style: italic }
center { text-align: -webkit-center }
hr { color: gray; border-style: inset; border-width: 1px; margin: 0.5em auto; overflow: hidden }

h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em }
h4 { margin-top: 1.33em; margin-bottom: 1.33em }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em }
h1, h2, h3, h4, h5, h6, b, strong, th, optgroup { font-weight: bold }

ul, menu, dir { list-style-type: disc; margin-top: 1em; margin-bottom: 1em; padding-inline-start: 40px }
ol { list-style-type: decimal; margin-top: 1em; margin-bottom: 1em; padding-inline-start: 40px }
li { display: list-item }
q::before { content: open-quote }
q::after { content: close-quote }
dl { margin-top: 1em; margin-bottom: 1em }
dd { margin-inline-start: 40px }

pre, xmp, plaintext, listing { white-space: pre; margin-top: 1em; margin-bottom: 1em }
tt, code, kbd, samp, pre, xmp, plaintext, listing { font-family: monospace }
big { font-size: larger }
small { font-size: smaller }
sub { vertical-align: sub; font-size: smaller }
sup { vertical-align: super; font-size: smaller }
s, strike, del { text-decoration: line-through }
u, ins { text-decoration: underline }
abbr[title], acronym[title] { text-decoration: underline dotted }
nobr { white-space: nowrap }
mark { background-color: yellow; color: black }
a:any-link { color: #0000ee; text-decoration: underline; cursor: pointer }
a:any-link:active { color: #ff0000 }
marquee { display: inline-block; white-space: nowrap; overflow: hidden }

table { display: table; border-collapse: separate; border-spacing: 2px; box-sizing: border-box; text-indent: 0 }
caption { display: table-caption; text-align: -webkit-center }
thead { display: table-header-group; vertical-align: middle; border-color: inherit }
tbody { display: table-row-group; vertical-align: middle; border-color: inherit }
tfoot { display: table-footer-group; vertical-align: middle; border-color: inherit }
col { display: table-column }
colgroup { display: table-column-group }
tr { display: table-row; vertical-align: inherit; border-color: inherit }
table > tr { vertical-align: middle }
td, th { display: table-cell; vertical-align: inherit; padding: 1px }
th { text-align: -internal-center }

input, textarea, select, button {
  margin: 0; font: 13.333333px Arial; color: black; letter-spacing: normal; word-spacing: normal;
  text-transform: none; text-indent: 0; text-align: start; display: inline-block
}
input { padding: 1px 2px; border: 2px inset #767676; background-color: white; cursor: text }
textarea {
  font-family: monospace; padding: 2px; border: 1px solid #767676; background-color: white;
  white-space: pre-wrap; cursor: text; overflow: auto
}
select {
  border: 1px solid #767676; background-color: white; white-space: pre; box-sizing: border-box;
  cursor: default
}
select[multiple], select[size]:not([size="0"]):not([size="1"]) { vertical-align: text-bottom }
button, input[type=button i], input[type=submit i], input[type=reset i] {
  padding: 1px 6px; border: 2px outset #767676; background-color: #efefef; text-align: center;
  box-sizing: border-box; cursor: default
}
input[type=button i], input[type=submit i], input[type=reset i], input[type=file i] { white-space: pre }
input[type=checkbox i] {
  margin: 3px 3px 3px 4px; padding: 0; border: none; background-color: transparent;
  box-sizing: border-box; cursor: default
}
input[type=radio i] {
  margin: 3px 3px 0 5px; padding: 0; border: none; background-color: transparent;
  box-sizing: border-box; cursor: default; border-radius: 50%
}
input[type=file i], input[type=image i] { padding: 0; border: none; background-color: transparent; cursor: default }
input[type=image i] { cursor: pointer }
input[type=search i] { box-sizing: border-box }
input[type=color i] {
  border: 1px solid black; background-color: #efefef; box-sizing: border-box; cursor: default
}
input[type=range i] { margin: 2px; padding: 0; border: none; color: #9d968e; cursor: default }
input[type=date i], input[type=time i], input[type=datetime-local i], input[type=month i], input[type=week i] {
  padding: 0 0 0 1px; cursor: default
}
input:disabled, textarea:disabled, select:disabled, button:disabled { border-color: rgba(118, 118, 118, 0.3) }
input:disabled:not([type=checkbox i]):not([type=radio i]):not([type=image i]), textarea:disabled {
  color: #545454; background-color: #f8f8f8
}
select:disabled { color: rgba(16, 16, 16, 0.3); background-color: #fafafa }
button:disabled, input[type=button i]:disabled, input[type=submit i]:disabled, input[type=reset i]:disabled {
  color: rgba(16, 16, 16, 0.3); background-color: #eeeeee
}
label { cursor: default }
fieldset { margin: 0 2px; padding: 0.35em 0.75em 0.625em; border: 2px groove #efefef }
legend { padding: 0 2px }
optgroup { white-space: normal }
option { padding: 0 2px 1px; white-space: nowrap; font-weight: normal }
iframe { border: 2px inset }
)css";
}

}  // namespace

std::string_view user_agent_style_sheet() {
  // Static because the returned view points into this string; a plain local would leave it
  // dangling. It is built once, on the first call, and the language makes that initialization
  // thread-safe. The literal ends in a newline, so the generated rules start on a line of their
  // own.
  static const std::string sheet = std::string(main_rules()) + nested_list_rules();
  return sheet;
}

std::string_view user_agent_quirks_style_sheet() {
  // The table rule sets inherited properties on the table itself, which cuts off what its
  // ancestors set: under a bold 20px body its text is still normal weight and medium size. With
  // border-box, a textarea of width 100px keeps 94px for content after its 2px padding and 1px
  // border on each side. The image margins go on the side that faces the text flowing past.
  return R"css(
table {
  white-space: normal; line-height: normal; font-weight: normal; font-size: medium;
  font-variant: normal; font-style: normal; text-align: start
}
form { margin-bottom: 1em }
input:not([type=image i]), textarea { box-sizing: border-box }
img[align=left i] { margin-right: 3px }
img[align=right i] { margin-left: 3px }
)css";
}

}  // namespace style
