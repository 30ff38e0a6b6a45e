// Engine events reach OnBehaviorEvent with their codes and element tables;
// element tables are built in the engine-call order of the bridge; every
// reference taken for an event is given back when it ends.

#include <gtest/gtest.h>

#include <algorithm>

#include "dom/element_table.h"
#include "dom/events.h"
#include "fake_engine.h"

// Each test starts from a new fake engine and a new Lua state, so neither handlers nor logged
// calls carry over. Deliver sends one event through the real handler and, on every call, checks
// that the Lua stack and the element references end where they began.
class Bridge : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFakeEngine();
    // Handles 10 and 11 can be told apart in the results by their id; 12 has none, so a table made
    // from it prints its id as "nil".
    fake_engine.elements[10].attributes = {{"id", u"link"}};
    fake_engine.elements[11].attributes = {{"id", u"target"}};
    fake_engine.elements[12] = FakeElement();  // no attributes
    lua_register(ScriptState, "window_get_element", host_window_get_element);
    lua_register(ScriptState, "window_enum_elements", host_window_enum_elements);
  }

  // A failed ASSERT returns only from this function, so the calling test goes on; the Lua error on
  // top of the stack becomes the failure message.
  void run(const char* lua) { ASSERT_EQ(luaL_dostring(ScriptState, lua), 0) << lua_tostring(ScriptState, -1); }

  // What the script's OnBehaviorEvent saw, as "code element target [key alt]".
  std::string deliver(HELEMENT he, UINT group, void* prms) {
    // Clearing seen first keeps an earlier event's text from passing for this one: if the handler
    // is not called, seen stays nil and the answer is "(not called)".
    run("seen = nil "
        "function OnBehaviorEvent(code, a, b) "
        "  seen = code .. ' ' .. tostring(a.id) .. ' ' .. tostring(b.id) "
        "  if a.key_code then seen = seen .. ' ' .. a.key_code .. ' ' .. a.alt_state end "
        "end");
    int top = lua_gettop(ScriptState);
    EXPECT_EQ(ElementEventHandler(nullptr, he, group, prms), FALSE);
    EXPECT_EQ(lua_gettop(ScriptState), top);
    for (auto& [handle, count] : fake_engine.references) EXPECT_EQ(count, 0) << "handle " << handle;
    lua_getglobal(ScriptState, "seen");
    // The text is copied into a std::string before the pop, since Lua may free a string that is no
    // longer on its stack.
    std::string seen = lua_isnil(ScriptState, -1) ? "(not called)" : lua_tostring(ScriptState, -1);
    lua_pop(ScriptState, 1);
    return seen;
  }
};

TEST_F(Bridge, EventCodesByGroup) {
  // With no target set, the element itself stands in for it, hence "link link".
  MOUSE_PARAMS move{};
  move.cmd = MOUSE_MOVE;
  EXPECT_EQ(deliver(10, HANDLE_MOUSE, &move), "1026 link link");
  MOUSE_PARAMS sinking_down{};
  // The sinking flag stays in the code the script gets: 33796 is 0x8404, while the plain move
  // above is 1026, or 0x402.
  sinking_down.cmd = MOUSE_DOWN | SINKING;
  sinking_down.target = 11;
  EXPECT_EQ(deliver(10, HANDLE_MOUSE, &sinking_down), "33796 link target");

  KEY_PARAMS key{KEY_DOWN, 11, 65, SHIFT_KEY_PRESSED};
  EXPECT_EQ(deliver(10, HANDLE_KEY, &key), "384 link target 65 2");

  FOCUS_PARAMS got{FOCUS_GOT, 0, 0, 0};
  EXPECT_EQ(deliver(10, HANDLE_FOCUS, &got), "513 link link");
  FOCUS_PARAMS lost{FOCUS_LOST, 11, 0, 0};
  EXPECT_EQ(deliver(10, HANDLE_FOCUS, &lost), "512 link target");

  // Only the low part of the command arrives: 0x10005 is reported as 5. The first table comes from
  // the handle given to the handler (10), not from the 11 in the parameters.
  BEHAVIOR_EVENT_PARAMS behavior{0x10005, 11, 11, 0};
  EXPECT_EQ(deliver(10, HANDLE_BEHAVIOR_EVENT, &behavior), "5 link target");
  BEHAVIOR_EVENT_PARAMS click{HYPERLINK_CLICK, 0, 10, 0};  // target 0 stays 0: an empty table
  EXPECT_EQ(deliver(10, HANDLE_BEHAVIOR_EVENT, &click), "128 link nil");

  // Emptied so that the check below covers just the two deliveries to handle 0, which must return
  // before any engine call.
  fake_engine.calls.clear();
  EXPECT_EQ(deliver(0, HANDLE_DRAW, nullptr), "(not called)");
  EXPECT_EQ(deliver(0, HANDLE_INITIALIZATION, nullptr), "(not called)");
  EXPECT_TRUE(fake_engine.calls.empty());
  EXPECT_EQ(deliver(10, HANDLE_DRAW, nullptr), "2048 link link");
}

TEST_F(Bridge, WithoutHandlerBothElementsAreStillAttached) {
  MOUSE_PARAMS move{};
  move.cmd = MOUSE_MOVE;
  move.target = 11;
  int top = lua_gettop(ScriptState);
  // A hundred events with two elements each make the 200 uses expected below. The count matters
  // because balanced references alone would also hold if nothing had been attached.
  for (int i = 0; i < 100; i++) ElementEventHandler(nullptr, 10, HANDLE_MOUSE, &move);
  EXPECT_EQ(lua_gettop(ScriptState), top);
  EXPECT_EQ(std::count(fake_engine.calls.begin(), fake_engine.calls.end(), "HTMLayout_UseElement"), 200);
  EXPECT_EQ(fake_engine.references[10], 0);
  EXPECT_EQ(fake_engine.references[11], 0);
}

TEST_F(Bridge, ElementTableFieldsAndCallOrder) {
  FakeElement& f = fake_engine.elements[20];
  // The value attribute collides with a built-in field. The result has "text", not "from
  // attribute", so inner text must be stored after the attributes. The empty class must still give
  // a string, as joining nil would raise a Lua error.
  f.attributes = {{"id", u"x"}, {"value", u"from attribute"}, {"class", u""}};
  f.inner_text = "text";
  f.inner_html = "in";
  f.outer_html = "<p>in</p>";
  f.value.t = T_INT;
  f.value.d.i = -42;
  f.uid = 77;
  f.location = {1, 2, 3, 4};
  TDomElement e{0, 0};
  e.Attach(20);
  // Drops whatever attaching logged, so that the log holds only the calls made while the table is
  // built.
  fake_engine.calls.clear();
  PushElementTable(e);
  lua_setglobal(ScriptState, "t");
  run("result = table.concat({t.id, t.value, '[' .. t.class .. ']', t.inner_html, t.outer_html, "
      "t.json_value, t.handle, t.uid, t.rect_left, t.rect_top, t.rect_right, t.rect_bottom, "
      "t.rect_areas}, ' ')");
  lua_getglobal(ScriptState, "result");
  EXPECT_STREQ(lua_tostring(ScriptState, -1), "x text [] in <p>in</p> -42 20 77 1 2 3 4 33");
  EXPECT_EQ(fake_engine.location_areas, 0x21u);

  // The count is asked for twice, then each of the three attributes takes three calls, then six
  // single calls follow: 2 + 9 + 6 = 17 entries. The whole list is compared, so an extra, missing
  // or swapped call fails.
  std::vector<std::string> expected = {"HTMLayoutGetAttributeCount", "HTMLayoutGetAttributeCount"};
  for (int i = 0; i < 3; i++)
    for (const char* call : {"HTMLayoutGetNthAttribute", "HTMLayoutGetAttributeByName", "HTMLayoutGetNthAttribute"})
      expected.push_back(call);
  for (const char* call : {"HTMLayoutGetElementInnerText", "HTMLayoutGetElementHtml", "HTMLayoutGetElementHtml(outer)",
                           "HTMLayoutControlGetValue", "HTMLayoutGetElementUID", "HTMLayoutGetElementLocation"})
    expected.push_back(call);
  EXPECT_EQ(fake_engine.calls, expected);
}

TEST_F(Bridge, ElementWithoutAttributesGivesEmptyTable) {
  // Not even the handle or rectangle fields are set for such an element. The loop would raise an
  // error on nil, so this also proves that a table comes back.
  run("t = window_get_element(12); n = 0; for _ in pairs(t) do n = n + 1 end");
  lua_getglobal(ScriptState, "n");
  EXPECT_EQ(lua_tointeger(ScriptState, -1), 0);
  EXPECT_EQ(fake_engine.references[12], 0);
}

TEST_F(Bridge, EnumElementsCallsOnElementEnumPerMatchBeforeReturning) {
  // The found list is joined straight after the call, so a callback that ran later would be
  // missing from it. Starting at 0, the fake engine visits 10, 11 and 12 whatever the selector
  // says.
  run("found = {} "
      "function OnElementEnum(t) found[#found + 1] = tostring(t.id) end "
      "window_enum_elements(0, 'p') "
      "found = table.concat(found, ' ')");
  lua_getglobal(ScriptState, "found");
  EXPECT_STREQ(lua_tostring(ScriptState, -1), "link target nil");
  for (auto& [handle, count] : fake_engine.references) EXPECT_EQ(count, 0) << "handle " << handle;
}
