// A window of the engine's class, driven the way the player drives it.
//
// Its window procedure keeps WM_SETFOCUS, WM_TIMER, WM_DESTROY,
// WM_ERASEBKGND and WM_GETMINMAXINFO from the engine, as the player's does,
// and hands everything else to HTMLayoutProc. Six attachments with the
// player's subscriptions (256, 2, 4, 1, 0, 64) record every delivery as a
// line of text:
//
//   [posted ]COMMAND[|S][|H] ELEMENT[>TARGET][ KEY]
//
// ELEMENT and TARGET are the id (or tag) of `he` and of the record's target
// field ("-" for 0). TARGET is written for focus events, and for the others
// only when it differs from `he`. "posted" marks deliveries made while the
// message loop dispatched the engine's posted-event message.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "htmlayout.h"

namespace interact_test {

class EngineWindow {
 public:
  EngineWindow(int width = 400, int height = 300);
  ~EngineWindow();

  HWND hwnd() const { return m_hwnd; }
  void load(const std::string& html);
  // Dispatches every message that waits, as the player's loop does.
  void pump();
  // The element with this id in the current document; 0 when none.
  HELEMENT element(const std::string& id) const;
  // The lines recorded since the last call.
  std::vector<std::string> take_log();

  // Called for each delivery after it is recorded; its answer is the
  // handler's result. Default: false.
  std::function<BOOL(HELEMENT he, UINT group, void* record)> on_event;

 private:
  static BOOL record_event(LPVOID tag, HELEMENT he, UINT group, LPVOID record);
  HWND m_hwnd = 0;
  std::vector<std::string> m_log;
};

// The name a log line gives an element: its id, else its tag, "-" for 0.
std::string element_name(HELEMENT he);

}  // namespace interact_test
