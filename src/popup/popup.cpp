// Message popups.
//
// The popup runs a nested message loop inside showmsg. That loop serves
// every window of the thread, so the main window's events and timers go on
// reaching the script meanwhile, and a handler may open a second popup with
// a loop nested inside the first. The destruction of any program window
// posts a quit request, which ends the innermost loop: the most recent
// showmsg returns first.

#include "popup/popup.h"

#include "dom/fatal.h"
#include "script/runtime.h"
#include "script/trace.h"
#include "shell/app.h"

std::string PopupResult;

constexpr DWORD POPUP_STYLE = WS_POPUP | WS_SYSMENU;  // no border, no caption, hidden
constexpr UINT POPUP_EVENTS = HANDLE_BEHAVIOR_EVENT | HANDLE_FOCUS | HANDLE_KEY;
constexpr INT AUTOSIZE_EXTRA_WIDTH = 32;
constexpr INT AUTOSIZE_EXTRA_HEIGHT = 8;

int host_showmsg(lua_State* L) {
  const char* html = lua_tolstring(L, 1, nullptr);
  const char* title = lua_tolstring(L, 2, nullptr);
  // Copies: the loop below runs script code that may pop the arguments.
  std::string page = html ? html : "";
  std::string caption = title ? title : "";
  INT width = ScriptInteger(L, 3);
  INT height = ScriptInteger(L, 4);
  bool autosize = lua_toboolean(L, 5);
  TracePopupOpens(title ? caption.c_str() : nullptr, width, height, autosize);
  ShowMessagePopup(page, title ? caption.c_str() : nullptr, width, height, autosize);
  TracePopupAnswers(PopupResult);
  lua_pushstring(L, PopupResult.c_str());
  return 1;
}

int host_window_msg_def_text(lua_State* L) {
  const char* text = lua_tolstring(L, 1, nullptr);
  PopupResult = text ? text : "";
  return 0;
}

void ShowMessagePopup(const std::string& html, const char* title, INT width, INT height, bool autosize) {
  HWND popup = CreateWindowExA(0, HTMLayoutClassNameA(), title, POPUP_STYLE, 0, 0, width, height,
                               appWindowState.mainWindow, 0, GetModuleHandleA(nullptr), nullptr);
  // Without a window nothing would ever end the loop below.
  if (popup == 0) return;
  HTMLayoutLoadHtml(popup, reinterpret_cast<const BYTE*>(html.c_str()), UINT(html.size()));
  HELEMENT root = 0;  // the handler's tag; the handler never reads it
  HTMLayoutGetRootElement(popup, &root);
  HTMLayoutWindowAttachEventHandler(popup, PopupEventHandler, &root, POPUP_EVENTS);
  SetWindowLongPtrA(popup, 0, LONG_PTR(&appWindowState));
  if (autosize) {
    INT w = HTMLayoutGetMinWidth(popup) + AUTOSIZE_EXTRA_WIDTH;
    INT h = HTMLayoutGetMinHeight(popup, w) + AUTOSIZE_EXTRA_HEIGHT;
    SetWindowPos(popup, 0, 0, 0, w, h, SWP_HIDEWINDOW);
    PostMessageA(popup, WM_SIZE, SIZE_RESTORED, 0);
  }
  CenterWindow(popup);
  ShowWindow(popup, SW_SHOW);
  RunMessageLoop(0);
}

bool ElementHasAttribute(TDomElement& element, const std::string& name) {
  int count = element.GetAttributeCount();
  for (int i = 0; i < count; i++)
    if (element.GetNthAttributeName(i) == name) return true;
  return false;
}

// WM_CLOSE goes to whatever window is in the foreground: while the player
// works in the popup, that is the popup. It is sent, so the popup is gone
// and its quit request posted when this returns.
static void close_foreground_window() { SendMessageA(GetForegroundWindow(), WM_CLOSE, 0, 0); }

static void popup_key_event(const KEY_PARAMS* key) {
  if (key->key_code == VK_RETURN && key->cmd == KEY_UP) close_foreground_window();
  if (key->key_code == VK_ESCAPE && key->cmd == KEY_UP) {
    PopupResult.clear();
    close_foreground_window();
  }
}

static void popup_element_event(HELEMENT he, UINT group, const void* prms) {
  ElementReferenceScope references;
  TDomElement element;
  element.Attach(he);
  if (group == HANDLE_FOCUS) {
    if (ElementHasAttribute(element, "NAME") && element.GetAttributeByName("NAME") == "INPUT")
      PopupResult = element.GetInnerText();
    return;
  }
  UINT code = static_cast<const BEHAVIOR_EVENT_PARAMS*>(prms)->cmd & 0xFFFF;
  if (code == BUTTON_CLICK || code == HYPERLINK_CLICK) {
    if (element.GetAttributeByName("NAME") == "CANCEL") PopupResult.clear();
    close_foreground_window();
  } else if (code == EDIT_VALUE_CHANGED) {
    PopupResult = element.GetInnerText();
  }
}

BOOL PopupEventHandler(LPVOID, HELEMENT he, UINT evtg, LPVOID prms) {
  try {
    if (evtg == HANDLE_KEY)
      popup_key_event(static_cast<const KEY_PARAMS*>(prms));
    else if (evtg == HANDLE_FOCUS || evtg == HANDLE_BEHAVIOR_EVENT)
      popup_element_event(he, evtg, prms);
  } catch (const DomError& error) {
    ReportUnhandledException(error);
  } catch (const std::exception& error) {
    ReportUnhandledException(error);
  }
  return FALSE;
}
