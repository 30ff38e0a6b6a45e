// The stand-in engine, and the three runtime routines the bridge calls,
// taken over here so that the bridge links without the player's shell.
// The headless backend wants a WinMain to link; these tests never run one.

#include "fake_engine.h"

#include "script/runtime.h"

FakeEngine fake_engine;
// Null until the first reset, which is why the reset tests it before closing.
lua_State* ScriptState = nullptr;

// Assigning a whole new record also drops forced results, the call log and reference counts. The
// old Lua state is closed before its pointer is overwritten.
void ResetFakeEngine() {
  fake_engine = FakeEngine();
  if (ScriptState) lua_close(ScriptState);
  ScriptState = luaL_newstate();
  luaL_openlibs(ScriptState);
}

// On true the handler stays on the stack for the caller to call or pop; on false the stack is as
// it was. Any global other than nil or false counts as a handler, as its type is not checked.
bool PushScriptHandler(lua_State* L, const char* name) {
  lua_getfield(L, LUA_GLOBALSINDEX, name);
  if (lua_toboolean(L, -1)) return true;
  lua_pop(L, 1);
  return false;
}

// A value that Lua cannot turn into a number gives 0.
INT ScriptInteger(lua_State* L, int position) { return INT(lua_tointeger(L, position)); }

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }

// Logs the call and finds the element; answers its result code.
static int enter(const char* operation, HELEMENT he, FakeElement** element) {
  // Logged before anything can fail, so refused calls show in the log too.
  fake_engine.calls.push_back(operation);
  auto forced = fake_engine.forced_results.find(operation);
  // A forced failure leaves the element pointer unset, so callers must look at the result before
  // they use it.
  if (forced != fake_engine.forced_results.end()) return forced->second;
  static FakeElement none;
  // Handle 0 succeeds with a blank element. It is static so that the pointer outlives this call,
  // and blanked anew so that nothing carries over.
  none = FakeElement();
  if (he == 0) {
    *element = &none;
    return HLDOM_OK;
  }
  auto found = fake_engine.elements.find(he);
  if (found == fake_engine.elements.end()) return HLDOM_INVALID_HANDLE;
  *element = &found->second;
  return HLDOM_OK;
}

int HTMLayout_UseElement(HELEMENT he) {
  FakeElement* e;
  int result = enter("HTMLayout_UseElement", he, &e);
  // Only successful uses count. If a use is forced to fail and is released all the same, the count
  // goes to -1 and shows the mismatch.
  if (result == HLDOM_OK) fake_engine.references[he]++;
  return result;
}

int HTMLayout_UnuseElement(HELEMENT he) {
  FakeElement* e;
  int result = enter("HTMLayout_UnuseElement", he, &e);
  if (result == HLDOM_OK) fake_engine.references[he]--;
  return result;
}

int HTMLayoutGetAttributeCount(HELEMENT he, UINT* count) {
  FakeElement* e;
  int result = enter("HTMLayoutGetAttributeCount", he, &e);
  if (result == HLDOM_OK) *count = UINT(e->attributes.size());
  return result;
}

int HTMLayoutGetNthAttribute(HELEMENT he, UINT n, LPCSTR* name, LPCWSTR* value) {
  FakeElement* e;
  int result = enter("HTMLayoutGetNthAttribute", he, &e);
  // An index past the end still answers OK but leaves the outputs untouched. The value pointer may
  // be null when only the name is wanted.
  if (result == HLDOM_OK && n < e->attributes.size()) {
    *name = e->attributes[n].first.c_str();
    if (value) *value = e->attributes[n].second.c_str();
  }
  return result;
}

int HTMLayoutGetAttributeByName(HELEMENT he, LPCSTR name, LPCWSTR* value) {
  FakeElement* e;
  int result = enter("HTMLayoutGetAttributeByName", he, &e);
  if (result != HLDOM_OK) return result;
  // The loop does not stop at a match, so the last of several equal names wins; an unknown name
  // leaves the value as the caller set it and still answers OK.
  for (auto& attribute : e->attributes)
    if (attribute.first == name) *value = attribute.second.c_str();
  return result;
}

int HTMLayoutGetElementInnerText(HELEMENT he, LPCSTR* utf8) {
  FakeElement* e;
  int result = enter("HTMLayoutGetElementInnerText", he, &e);
  // Points into the element's own record, so it holds only until the test changes that text or
  // resets the engine.
  if (result == HLDOM_OK) *utf8 = e->inner_text.c_str();
  return result;
}

int HTMLayoutGetElementHtml(HELEMENT he, LPCSTR* utf8, BOOL outer) {
  FakeElement* e;
  // The two forms have separate names so that a test can force one to fail and not the other.
  int result = enter(outer ? "HTMLayoutGetElementHtml(outer)" : "HTMLayoutGetElementHtml", he, &e);
  if (result == HLDOM_OK) *utf8 = outer ? e->outer_html.c_str() : e->inner_html.c_str();
  return result;
}

int HTMLayoutControlGetValue(HELEMENT he, VALUE* value) {
  FakeElement* e;
  int result = enter("HTMLayoutControlGetValue", he, &e);
  if (result == HLDOM_OK) *value = e->value;
  return result;
}

int HTMLayoutGetElementUID(HELEMENT he, UINT* uid) {
  FakeElement* e;
  int result = enter("HTMLayoutGetElementUID", he, &e);
  if (result == HLDOM_OK) *uid = e->uid;
  return result;
}

int HTMLayoutGetElementLocation(HELEMENT he, RECT* location, UINT areas) {
  FakeElement* e;
  int result = enter("HTMLayoutGetElementLocation", he, &e);
  // Stored even when the call fails.
  fake_engine.location_areas = areas;
  if (result == HLDOM_OK) *location = e->location;
  return result;
}

// Visits every element above the start handle, in handle order.
int HTMLayoutSelectElements(HELEMENT he, LPCSTR, HTMLayoutElementCallback callback, LPVOID param) {
  // Logged directly, so forced results have no effect here. The selector and the callback's return
  // value are ignored: a callback cannot end the walk early.
  fake_engine.calls.push_back("HTMLayoutSelectElements");
  for (auto& [handle, element] : fake_engine.elements)
    if (handle > he) callback(handle, param);
  return HLDOM_OK;
}

// Finds nothing.
int HTMLayoutSelectParent(HELEMENT, LPCSTR, UINT, HELEMENT* found) {
  fake_engine.calls.push_back("HTMLayoutSelectParent");
  *found = 0;
  return HLDOM_OK;
}
