/*
 * Hosts one engine window for a test and turns the events the engine delivers into lines of text.
 * Messages reach the engine through a window procedure that notes whether a posted engine event is
 * being dispatched; the event callback reads that note, formats a line and appends it to the
 * window's log. Tests load a page, pump the queue, then take the log, so lines left by loading
 * stay in it until taken.
 */
#include "engine_window.h"

#include "document/dom.h"
#include "document/handles.h"
#include "headless/headless.h"
#include "interact/posted_events.h"

namespace interact_test {

static bool g_dispatching_posted = false;

static LRESULT player_like_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETFOCUS:
      SetFocus(hwnd);
      return 0;
    case WM_TIMER:
      return 0;
    case WM_DESTROY:
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETMINMAXINFO:
      return 0;
  }
  // Dispatch can nest, as when a handler sends a message or runs its own loop. The inner message
  // sets the flag for itself, and restoring it lets later events of the outer message keep their
  // "posted " prefix.
  bool outer = g_dispatching_posted;
  g_dispatching_posted = msg == interact::WM_ENGINE_POSTED_EVENT;
  LRESULT result = HTMLayoutProc(hwnd, msg, wParam, lParam);
  g_dispatching_posted = outer;
  return result;
}

EngineWindow::EngineWindow(int width, int height) {
  win::headless::init();
  WNDCLASSA wc{};
  wc.lpfnWndProc = player_like_proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = HTMLayoutClassNameA();
  RegisterClassA(&wc);
  m_hwnd = CreateWindowExA(0, HTMLayoutClassNameA(), "test", WS_POPUP | WS_SYSMENU, 0, 0, width, height, 0, 0,
                           GetModuleHandleA(nullptr), nullptr);
  // Attached before the window is shown, so events raised by showing it are logged too. The engine
  // holds `this` as the tag, so the object must stay at one address while the window lives.
  for (UINT subscription :
       {HANDLE_BEHAVIOR_EVENT, HANDLE_KEY, HANDLE_FOCUS, HANDLE_MOUSE, HANDLE_INITIALIZATION, HANDLE_DRAW})
    HTMLayoutWindowAttachEventHandler(m_hwnd, record_event, this, subscription);
  ShowWindow(m_hwnd, SW_SHOW);
  pump();
}

EngineWindow::~EngineWindow() {
  // A test may have closed the window already, for example with Alt+F4.
  if (IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
}

void EngineWindow::load(const std::string& html) {
  HTMLayoutLoadHtml(m_hwnd, reinterpret_cast<const BYTE*>(html.data()), UINT(html.size()));
}

void EngineWindow::pump() {
  MSG msg;
  while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Returns the first match in the document's element order, or 0 when there is no live root or no
// such id.
HELEMENT EngineWindow::element(const std::string& id) const {
  HELEMENT root = 0;
  HTMLayoutGetRootElement(m_hwnd, &root);
  dom::ResolvedHandle resolved = dom::resolve_handle(root);
  if (resolved.state != dom::HandleState::Live) return 0;
  for (dom::Element* element : resolved.element->document().elements())
    if (element->id() == id) return element->handle();
  return 0;
}

std::vector<std::string> EngineWindow::take_log() { return std::exchange(m_log, {}); }

std::string element_name(HELEMENT he) {
  if (he == 0) return "-";
  dom::ResolvedHandle resolved = dom::resolve_handle(he);
  if (resolved.state != dom::HandleState::Live) return "gone";
  const dom::Element& element = *resolved.element;
  return element.id().empty() ? element.tag_name() : element.id();
}

// The command value indexes these tables, so their order must follow the engine's constants.
static const char* command_name(UINT group, UINT command) {
  static const char* mouse[] = {"MOUSE_ENTER", "MOUSE_LEAVE",  "MOUSE_MOVE", "MOUSE_UP",
                                "MOUSE_DOWN",  "MOUSE_DCLICK", "MOUSE_WHEEL"};
  static const char* key[] = {"KEY_DOWN", "KEY_UP", "KEY_CHAR"};
  static const char* focus[] = {"FOCUS_LOST", "FOCUS_GOT"};
  static const char* behavior[] = {"BUTTON_CLICK",        "BUTTON_PRESS",       "BUTTON_STATE_CHANGED",
                                   "EDIT_VALUE_CHANGING", "EDIT_VALUE_CHANGED", "SELECT_SELECTION_CHANGED"};
  switch (group) {
    case HANDLE_MOUSE:
      if (command < 7) return mouse[command];
      break;
    case HANDLE_KEY:
      if (command < 3) return key[command];
      break;
    case HANDLE_FOCUS:
      if (command < 2) return focus[command];
      break;
    case HANDLE_BEHAVIOR_EVENT:
      if (command < 6) return behavior[command];
      if (command == HYPERLINK_CLICK) return "HYPERLINK_CLICK";
      if (command == DOCUMENT_COMPLETE) return "DOCUMENT_COMPLETE";
      break;
  }
  return "UNKNOWN";
}

BOOL EngineWindow::record_event(LPVOID tag, HELEMENT he, UINT group, LPVOID record) {
  auto* window = static_cast<EngineWindow*>(tag);
  UINT cmd = *static_cast<UINT*>(record);
  HELEMENT target = static_cast<UINT*>(record)[1];
  std::string line = g_dispatching_posted ? "posted " : "";
  // The mask drops the phase and handled flags, which come back as suffixes: a sinking
  // EDIT_VALUE_CHANGING on T reads "EDIT_VALUE_CHANGING|S T".
  line += command_name(group, cmd & 0x7FFF);
  if (cmd & SINKING) line += "|S";
  if (cmd & HANDLED) line += "|H";
  line += " " + element_name(he);
  // Focus lines name the other element even when there is none, as in "FOCUS_GOT T>-".
  if (group == HANDLE_FOCUS || target != he) line += ">" + element_name(target);
  if (group == HANDLE_KEY) line += " " + std::to_string(static_cast<KEY_PARAMS*>(record)->key_code);
  // Logged before the test's hook runs, so events the hook causes come after this line.
  window->m_log.push_back(line);
  return window->on_event ? window->on_event(he, group, record) : FALSE;
}

}  // namespace interact_test
