// The layout engine's operations, records and constants, as the player
// calls them. platform/layout implements every one of them.
//
// Element handles, integers and booleans are 32 bits. Texts passed in end
// with a zero byte; texts handed out stay owned by the engine and are valid
// until the next call on the same element (or, for a control's string
// value, while the element lives or until the next value call on it).
#pragma once

#include "winapi.h"

using HELEMENT = uint32_t;  // 0 names no element

// ---------------------------------------------------------------- result codes

constexpr int HLDOM_OK = 0;
constexpr int HLDOM_INVALID_HWND = 1;
constexpr int HLDOM_INVALID_HANDLE = 2;
constexpr int HLDOM_PASSIVE_HANDLE = 3;
constexpr int HLDOM_INVALID_PARAMETER = 4;
constexpr int HLDOM_OPERATION_FAILED = 5;
constexpr int HLDOM_OK_NOT_HANDLED = -1;

// ---------------------------------------------------------------- event groups and phases

constexpr UINT HANDLE_INITIALIZATION = 0x0000;
constexpr UINT HANDLE_MOUSE = 0x0001;
constexpr UINT HANDLE_KEY = 0x0002;
constexpr UINT HANDLE_FOCUS = 0x0004;
constexpr UINT HANDLE_SCROLL = 0x0008;
constexpr UINT HANDLE_DRAW = 0x0040;
constexpr UINT HANDLE_BEHAVIOR_EVENT = 0x0100;

constexpr UINT SINKING = 0x8000;   // the event is on its way down: handlers see it first
constexpr UINT HANDLED = 0x10000;  // a sinking handler returned true

// Mouse commands.
constexpr UINT MOUSE_ENTER = 0;
constexpr UINT MOUSE_LEAVE = 1;
constexpr UINT MOUSE_MOVE = 2;
constexpr UINT MOUSE_UP = 3;
constexpr UINT MOUSE_DOWN = 4;
constexpr UINT MOUSE_DCLICK = 5;
constexpr UINT MOUSE_WHEEL = 6;
constexpr UINT MOUSE_TICK = 7;
constexpr UINT MOUSE_IDLE = 8;
constexpr UINT MOUSE_CLICK = 0xFF;

// Mouse buttons in button_state.
constexpr UINT MAIN_MOUSE_BUTTON = 0x01;
constexpr UINT PROP_MOUSE_BUTTON = 0x02;
constexpr UINT MIDDLE_MOUSE_BUTTON = 0x04;

// Modifier keys in alt_state.
constexpr UINT CONTROL_KEY_PRESSED = 0x1;
constexpr UINT SHIFT_KEY_PRESSED = 0x2;
constexpr UINT ALT_KEY_PRESSED = 0x4;

// Key commands.
constexpr UINT KEY_DOWN = 0;
constexpr UINT KEY_UP = 1;
constexpr UINT KEY_CHAR = 2;

// Focus commands.
constexpr UINT FOCUS_LOST = 0;
constexpr UINT FOCUS_GOT = 1;

// Behavior event codes.
constexpr UINT BUTTON_CLICK = 0;
constexpr UINT BUTTON_PRESS = 1;
constexpr UINT BUTTON_STATE_CHANGED = 2;
constexpr UINT EDIT_VALUE_CHANGING = 3;
constexpr UINT EDIT_VALUE_CHANGED = 4;
constexpr UINT SELECT_SELECTION_CHANGED = 5;
constexpr UINT HYPERLINK_CLICK = 0x80;
constexpr UINT DOCUMENT_COMPLETE = 0x98;

// Reasons of behavior events.
constexpr UINT BY_MOUSE_CLICK = 0;
constexpr UINT BY_KEY_CLICK = 1;
constexpr UINT SYNTHESIZED = 2;

// ---------------------------------------------------------------- event parameter records
// Every field is 32 bits, in this order: handlers read them by offset.

struct MOUSE_PARAMS {
  UINT cmd;
  HELEMENT target;
  POINT pos;           // relative to the target's border box
  POINT pos_document;  // document coordinates
  UINT button_state;
  UINT alt_state;
  UINT cursor_type;
  BOOL is_on_icon;
  HELEMENT dragging;
  UINT dragging_mode;
};

struct KEY_PARAMS {
  UINT cmd;
  HELEMENT target;
  UINT key_code;  // virtual-key code, or the UTF-16 unit for KEY_CHAR
  UINT alt_state;
};

struct FOCUS_PARAMS {
  UINT cmd;
  HELEMENT target;  // FOCUS_LOST: the new focus; FOCUS_GOT: the old one, 0 if none
  BOOL by_mouse_click;
  BOOL cancel;
};

struct BEHAVIOR_EVENT_PARAMS {
  UINT cmd;
  HELEMENT heTarget;
  HELEMENT he;
  UINT reason;
};

using LPELEMENT_EVENT_PROC = BOOL (*)(LPVOID tag, HELEMENT he, UINT evtg, LPVOID prms);
using HTMLayoutElementCallback = BOOL (*)(HELEMENT he, LPVOID param);

// ---------------------------------------------------------------- values

// Value types of VALUE.t.
constexpr BYTE T_UNDEFINED = 0;
constexpr BYTE T_BOOL = 1;
constexpr BYTE T_INT = 2;
constexpr BYTE T_FLOAT = 3;
constexpr BYTE T_STRING = 4;
constexpr BYTE T_ARRAY = 5;
constexpr BYTE T_MAP = 6;

// Offset of the UTF-16 text inside a string value's block.
constexpr size_t VALUE_STRING_TEXT_OFFSET = 12;

struct VALUE {
  BYTE t;  // one of T_*
  union {
    INT i;              // T_BOOL (0 or 1), T_INT
    double f;           // T_FLOAT
    const BYTE* block;  // T_STRING: zero-terminated UTF-16 text at block + 12
  } d;
};

// ---------------------------------------------------------------- location areas

constexpr UINT ROOT_RELATIVE = 0x01;
constexpr UINT SELF_RELATIVE = 0x02;
constexpr UINT CONTAINER_RELATIVE = 0x03;
constexpr UINT VIEW_RELATIVE = 0x04;
constexpr UINT CONTENT_BOX = 0x00;
constexpr UINT PADDING_BOX = 0x10;
constexpr UINT BORDER_BOX = 0x20;
constexpr UINT MARGIN_BOX = 0x30;

// Scroll flags.
constexpr UINT SCROLL_TO_TOP = 0x01;
constexpr UINT SCROLL_SMOOTH = 0x10;

// ---------------------------------------------------------------- operations

LPCSTR HTMLayoutClassNameA();
LRESULT HTMLayoutProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL HTMLayoutLoadHtml(HWND hwnd, const BYTE* html, UINT count);
int HTMLayoutGetRootElement(HWND hwnd, HELEMENT* root);
int HTMLayoutWindowAttachEventHandler(HWND hwnd, LPELEMENT_EVENT_PROC handler, LPVOID tag, UINT subscription);
INT HTMLayoutGetMinWidth(HWND hwnd);
INT HTMLayoutGetMinHeight(HWND hwnd, INT width);

int HTMLayout_UseElement(HELEMENT he);
int HTMLayout_UnuseElement(HELEMENT he);
int HTMLayoutGetAttributeCount(HELEMENT he, UINT* count);
int HTMLayoutGetNthAttribute(HELEMENT he, UINT n, LPCSTR* name, LPCWSTR* value);
int HTMLayoutGetAttributeByName(HELEMENT he, LPCSTR name, LPCWSTR* value);
int HTMLayoutGetElementInnerText(HELEMENT he, LPCSTR* utf8);
int HTMLayoutGetElementHtml(HELEMENT he, LPCSTR* utf8, BOOL outer);
int HTMLayoutControlGetValue(HELEMENT he, VALUE* value);
int HTMLayoutGetElementUID(HELEMENT he, UINT* uid);
int HTMLayoutGetElementLocation(HELEMENT he, RECT* location, UINT areas);
int HTMLayoutSelectElements(HELEMENT he, LPCSTR selector, HTMLayoutElementCallback callback, LPVOID param);
int HTMLayoutSelectParent(HELEMENT he, LPCSTR selector, UINT depth, HELEMENT* found);
int HTMLayoutScrollToView(HELEMENT he, UINT flags);
int HTMLayoutGetScrollInfo(HELEMENT he, POINT* scrollPos, RECT* viewRect, SIZE* contentSize);
int HTMLayoutSetScrollPos(HELEMENT he, POINT scrollPos, BOOL smooth);
