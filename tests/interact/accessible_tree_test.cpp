// The page as a screen reader gets it: the tree a window answers
// WM_GETOBJECT with, what it announces, and what a reader may do to it.
#include <gtest/gtest.h>

#include "accessible.h"
#include "engine_window.h"
#include "headless/headless.h"

namespace {

using interact_test::EngineWindow;
using win::AccessibleNode;
using win::AccessibleRole;

// The LRESULT carries a raw pointer, so the cast holds only while the caller is in the window's
// own process. Callers borrow the object and don't free it.
win::AccessibleContent* content_of(EngineWindow& window) {
  return reinterpret_cast<win::AccessibleContent*>(SendMessageA(window.hwnd(), WM_GETOBJECT, 0, OBJID_CLIENT));
}

const char* role_name(AccessibleRole role) {
  // Indexed by the role's enum value, so the order must follow AccessibleRole's declaration. A
  // role added in the middle there needs its name at the same place here, or the names after it
  // shift.
  static const char* const names[] = {"document", "heading", "paragraph", "section", "link",  "button",
                                      "field",    "check",   "radio",     "combo",   "image", "list",
                                      "item",     "table",   "row",       "cell",    "header"};
  return names[int(role)];
}

// One line a node, indented by depth: role, level, name in brackets, text
// in quotes, and the states that are set.
void dump(const AccessibleNode& node, int depth, std::string& out) {
  out.append(size_t(depth) * 2, ' ');
  out += role_name(node.role);
  // Level 0 prints nothing, so only a node that has a level gets a number: an h2 comes out as
  // "heading2".
  if (node.level) out += std::to_string(node.level);
  if (!node.name.empty()) out += " [" + node.name + "]";
  if (!node.text.empty()) out += " \"" + node.text + "\"";
  // The order here is the order the words are printed in, whatever the bit values. The expected
  // dump relies on it, as in "focused editable" and "editable password".
  static const std::pair<uint32_t, const char*> states[] = {
      {win::STATE_FOCUSED, "focused"},    {win::STATE_CHECKED, "checked"},    {win::STATE_EDITABLE, "editable"},
      {win::STATE_PROTECTED, "password"}, {win::STATE_READ_ONLY, "readonly"}, {win::STATE_UNAVAILABLE, "disabled"},
      {win::STATE_OFFSCREEN, "offscreen"}};
  for (const auto& [bit, name] : states)
    if (node.states & bit) out += std::string(" ") + name;
  out += '\n';
  for (const AccessibleNode& child : node.children) dump(child, depth + 1, out);
}

std::string tree_text(EngineWindow& window) {
  std::string out;
  dump(content_of(window)->tree(), 0, out);
  return out;
}

// Searches depth first, parents before children, for the handle that window.element() gives. The
// result points into the tree passed in, so callers keep that tree in a local for as long as they
// use the node. A handle with no node gives nullptr, hence the ASSERT_TRUE before each use.
const AccessibleNode* find_node(const AccessibleNode& node, uint32_t id) {
  if (node.id == id) return &node;
  for (const AccessibleNode& child : node.children)
    if (const AccessibleNode* found = find_node(child, id)) return found;
  return nullptr;
}

TEST(AccessibleTree, FixturePageRolesNamesTextAndStates) {
  EngineWindow window(600, 400);
  window.load(
      "<title>Fixture</title><style>.q::before { content: \"Q: \" } .gone { display: none }"
      " .hid { visibility: hidden }</style>"
      "<h2>Chapter <b>one</b></h2>"
      "<p class=q>Go <a href=#n>north</a> or <span class=gone>never</span><span class=hid>not</span>stay.</p>"
      "<img src=none.png alt=\"A map\"><img src=none.png alt=\"\">"
      "<ul><li>lamp</li><li>key</li></ul>"
      "<p><label>Name <input id=f value=Ann></label> <input type=password value=ab> <input readonly value=set>"
      " <input type=checkbox checked id=c title=Lit> <button>Go</button> <button disabled>No</button></p>"
      "<table><tr><th>Item</th><th>Count</th></tr><tr><td>rope</td><td>1</td></tr></table>"
      "<table><tr><td>left</td><td>right</td></tr></table>"
      "<div style=\"margin-top: 900px\"><a href=#far>far</a></div>");
  window.pump();
  // The dump pins what is left out as much as what is there. Generated "Q: " counts as text, while
  // the display: none and visibility: hidden spans do not. The image with an empty alt has no
  // node. A table with header cells is a table of rows, one without is plain sections. The
  // password "ab" shows as two bullets, never its value, and a link scrolled out of view stays in
  // the tree, marked offscreen.
  EXPECT_EQ(tree_text(window),
            "document [Fixture]\n"
            "  heading2 [Chapter one] \"Chapter one\"\n"
            "  paragraph \"Q: Go north or stay.\"\n"
            "    link [north] \"north\"\n"
            "  image [A map]\n"
            "  list\n"
            "    item \"lamp\"\n"
            "    item \"key\"\n"
            "  paragraph \"Name\"\n"
            "    field [Name] \"Ann\" focused editable\n"
            "    field \"\xE2\x80\xA2\xE2\x80\xA2\" editable password\n"
            "    field \"set\" readonly\n"
            "    check [Lit] checked\n"
            "    button [Go] \"Go\"\n"
            "    button [No] \"No\" disabled\n"
            "  table\n"
            "    row\n"
            "      header \"Item\"\n"
            "      header \"Count\"\n"
            "    row\n"
            "      cell \"rope\"\n"
            "      cell \"1\"\n"
            "  section\n"
            "    section\n"
            "      section \"left\"\n"
            "      section \"right\"\n"
            "  section \"far\" offscreen\n"
            "    link [far] \"far\" offscreen\n");
}

// The extents are the border box a game reads; the click point is the
// centre of its part in the view, where kestro-run's click step goes.
TEST(AccessibleTree, ExtentsAndClickPoint) {
  EngineWindow window(400, 300);
  window.load(
      "<body style=\"margin: 0\"><p style=\"margin: 10px\"><a id=a href=#x>a link</a></p>"
      "<div id=s style=\"height: 50px; overflow: auto\"><div style=\"height: 40px\"></div>"
      "<button id=b style=\"height: 30px\">half</button><div style=\"height: 100px\"></div></div>"
      "</body>");
  window.pump();
  // Held in a local because the nodes found below point into it.
  AccessibleNode tree = content_of(window)->tree();
  RECT link{};
  HTMLayoutGetElementLocation(window.element("a"), &link, VIEW_RELATIVE | BORDER_BOX);
  const AccessibleNode* a = find_node(tree, window.element("a"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->extents.left, link.left);
  EXPECT_EQ(a->extents.top, link.top);
  EXPECT_EQ(a->extents.right, link.right);
  EXPECT_EQ(a->extents.bottom, link.bottom);
  EXPECT_TRUE(a->can_click);
  EXPECT_EQ(a->click_point.x, (link.left + link.right) / 2);
  EXPECT_EQ(a->click_point.y, (link.top + link.bottom) / 2);
  // The button lies partly below the bottom of its scroller's view.
  const AccessibleNode* b = find_node(tree, window.element("b"));
  ASSERT_TRUE(b);
  RECT box{}, view{};
  HTMLayoutGetElementLocation(window.element("b"), &box, VIEW_RELATIVE | BORDER_BOX);
  POINT position{};
  SIZE size{};
  HTMLayoutGetScrollInfo(window.element("s"), &position, &view, &size);
  // Makes sure the button really is cut off. If it fitted, the clipped centre below would equal
  // the plain centre and the check would prove nothing.
  ASSERT_GT(box.bottom, view.bottom);
  EXPECT_EQ(b->click_point.x, (std::max(box.left, view.left) + std::min(box.right, view.right)) / 2);
  // Only the bottom is clipped, so the visible part runs from the button's top to the view's
  // bottom. With a box from 70 to 100 and a view ending at 80, the point is at 75, where the plain
  // centre would be 85, out of view.
  EXPECT_EQ(b->click_point.y, (box.top + view.bottom) / 2);
}

// A paragraph's lines are the lines it shows; its text runs on across them.
TEST(AccessibleTree, LinesAsShown) {
  EngineWindow window(400, 300);
  window.load("<p style=\"width: 60px\">alpha beta gamma delta<br>epsilon</p><p>one</p>");
  const AccessibleNode tree = content_of(window)->tree();
  ASSERT_EQ(tree.children.size(), 2u);
  const AccessibleNode& p = tree.children[0];
  EXPECT_EQ(p.text, "alpha beta gamma delta epsilon");
  // Offsets into the text above, one word a line at 60px: "alpha " fills 0 to 5, so "beta" starts
  // at 6. The br counts as one space, at 22, which puts "epsilon" at 23.
  EXPECT_EQ(p.line_starts, (std::vector<int>{0, 6, 11, 17, 23}));
  ASSERT_EQ(p.line_extents.size(), p.line_starts.size());
  for (size_t i = 0; i < p.line_extents.size(); i++) {
    const RECT& line = p.line_extents[i];
    EXPECT_GE(line.left, p.extents.left);
    EXPECT_LE(line.right, p.extents.right);
    EXPECT_GT(line.right, line.left);
    // Lines stack without gaps: the first starts at the paragraph's top, each later one where the
    // line before it ends.
    EXPECT_EQ(line.top, i == 0 ? p.extents.top : p.line_extents[i - 1].bottom) << i;
  }
  EXPECT_EQ(tree.children[1].line_starts, (std::vector<int>{0}));
}

TEST(AccessibleTree, FocusAndSelectionThroughTheInterface) {
  EngineWindow window(400, 300);
  window.load("<a id=a href=#x>link</a> <input id=f value=\"h\xC3\xA9llo\"> <span id=s>text</span>");
  window.pump();
  // Drops what the load logged, including its initial focus on the input, so the comparison below
  // sees the move alone.
  window.take_log();
  win::AccessibleContent* content = content_of(window);
  EXPECT_TRUE(content->focus(window.element("a")));
  window.pump();
  // The input held the focus from the load. It loses it before the link gains it, and for each
  // event the "|S" delivery comes first.
  EXPECT_EQ(window.take_log(),
            (std::vector<std::string>{"FOCUS_LOST|S f>a", "FOCUS_LOST f>a", "FOCUS_GOT|S a>f", "FOCUS_GOT a>f"}));
  EXPECT_FALSE(content->focus(window.element("s")));
  EXPECT_FALSE(content->select_text(window.element("a"), 0, 1));
  // Offsets count characters: é is one, two bytes.
  EXPECT_TRUE(content->select_text(window.element("f"), 1, 3));
  const AccessibleNode tree = content->tree();
  const AccessibleNode* f = find_node(tree, window.element("f"));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->text, "h\xC3\xA9llo");
  EXPECT_EQ(f->selection_start, 1);
  // Characters 1 to 3 are "él"; counted in bytes the end would be 4.
  EXPECT_EQ(f->selection_end, 3);
  EXPECT_EQ(f->caret, 3);
  // The link had the focus until now, so selecting text in the field also moved the focus there.
  EXPECT_TRUE(f->states & win::STATE_FOCUSED);
}

// What the window announces: a new page, focus moves, a field's new text.
TEST(AccessibleTree, Announcements) {
  EngineWindow window(400, 300);
  // The record is shared by every window, so what came before the load is drained here.
  win::headless::take_accessible_events();
  auto take = [&] {
    std::vector<std::pair<DWORD, LONG>> events;
    for (const auto& record : win::headless::take_accessible_events())
      if (record.hwnd == window.hwnd()) events.push_back({record.event, record.child});
    return events;
  };
  window.load("<input id=f>");
  window.pump();
  LONG f = LONG(window.element("f"));
  // Child ids are element handles as LONG; 0 stands for the window's content as a whole. The focus
  // is announced before the reorder.
  EXPECT_EQ(take(), (std::vector<std::pair<DWORD, LONG>>{{EVENT_OBJECT_FOCUS, f}, {EVENT_OBJECT_REORDER, 0}}));
  SetFocus(window.hwnd());
  win::headless::type_text("x");
  window.pump();
  // An exact list: giving the window the keyboard focus must add no announcement of its own.
  EXPECT_EQ(take(), (std::vector<std::pair<DWORD, LONG>>{{EVENT_OBJECT_VALUECHANGE, f}}));
}

size_t count_role(const AccessibleNode& node, AccessibleRole role) {
  // The comparison adds 1 or 0 for the node itself.
  size_t count = node.role == role;
  for (const AccessibleNode& child : node.children) count += count_role(child, role);
  return count;
}

// Shapes that a builder walking each link's paragraph or each table's cells
// again would take hours over, or that nest past the box tree's depth.
TEST(AccessibleTree, HostileShapesKeepTheirNodes) {
  std::string deep, tables, links = "<p>";
  for (int i = 0; i < 1000; i++) deep += "<div>";
  deep += "<a href=#x>deep</a>";
  for (int i = 0; i < 300; i++) tables += "<table><tr><td>";
  tables += "<a href=#x>cell</a>";
  for (int i = 0; i < 20000; i++) links += "<a href=#x>l</a> ";
  // Refers to the strings above instead of copying them, so they must outlive the cases.
  struct Case {
    const std::string& html;
    size_t links;
  } cases[] = {{deep, 1}, {tables, 1}, {links, 20000}};
  EngineWindow window(800, 600);
  for (const Case& c : cases) {
    window.load(c.html);
    // Only the links are counted, since one that survives shows its surroundings were walked. The
    // message is cut to 40 characters because the links page runs to some 340,000.
    EXPECT_EQ(count_role(content_of(window)->tree(), AccessibleRole::Link), c.links) << c.html.substr(0, 40);
  }
}

TEST(AccessibleTree, SameStructureWhateverTheText) {
  EngineWindow window(400, 300);
  window.load("<p>21:00</p><a href=#a>go</a>");
  // Each tree is kept by value, as the next load replaces the page it was read from.
  AccessibleNode before = content_of(window)->tree();
  window.load("<p>21:01</p><a href=#b>went</a>");
  AccessibleNode same = content_of(window)->tree();
  window.load("<p>21:01</p><p><a href=#b>went</a></p>");
  AccessibleNode other = content_of(window)->tree();
  EXPECT_TRUE(win::same_structure(before, same));
  // New text, link names and targets leave the structure the same; wrapping the link in a
  // paragraph does not.
  EXPECT_FALSE(win::same_structure(before, other));
}

}  // namespace
