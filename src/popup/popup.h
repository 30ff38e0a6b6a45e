// HTML message popups: a second window of the engine's class, owned by the
// main window, that shows a message or asks for one line of text.
#pragma once

#include <string>

#include <lua.hpp>

#include "dom/element.h"

// The answer that showmsg returns. One text for the whole process, shared
// by every popup; opening a popup does not reset it, so it also serves as
// the default answer that window.msg_def_text sets.
extern std::string PopupResult;

// Host functions: the global showmsg and the field window.msg_def_text.
int host_showmsg(lua_State* L);              // (html, title, width, height, autosize) -> answer
int host_window_msg_def_text(lua_State* L);  // (text)

// Creates, shows and runs one popup; returns when its nested message loop
// has ended.
void ShowMessagePopup(const std::string& html, const char* title, INT width, INT height, bool autosize);

// The popup's engine event handler: Enter and Escape, focus changes of the
// element named INPUT, and the behavior events that close or fill the answer.
BOOL PopupEventHandler(LPVOID tag, HELEMENT he, UINT evtg, LPVOID prms);

bool ElementHasAttribute(TDomElement& element, const std::string& name);
