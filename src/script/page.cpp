// Page output: p (also published as print) replaces the main window's
// document; cls has no effect.
#include <cstring>

#include "htmlayout.h"
#include "script/host_functions.h"
#include "script/runtime.h"
#include "shell/app.h"

void LoadPageHtml(const char* text) {
  // The bytes go to the engine unchanged, without a code-page conversion.
  HTMLayoutLoadHtml(appWindowState.mainWindow, reinterpret_cast<const BYTE*>(text), UINT(std::strlen(text)));
}

// Always the main window, also while a message popup is open. A call with no
// text (no argument, or one that is neither a string nor a number) changes
// nothing.
int host_p(lua_State* L) {
  const char* html = lua_tostring(L, 1);
  if (html != nullptr) LoadPageHtml(html);
  return 0;
}

// Reads its argument as text, as the page functions do, and nothing else.
int host_cls(lua_State* L) {
  lua_tostring(L, 1);
  return 0;
}
