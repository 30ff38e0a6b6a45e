// The blinking caret of the focused text control.
//
// The caret blinks on a thread timer (the player's window procedure keeps
// WM_TIMER from the engine) for a few seconds after the last edit or move,
// then stays shown and the timer stops, as Windows' caret timeout does: an
// idle page then runs no timer at all.
#pragma once

#include "view/view.h"

namespace interact {

class CaretBlink {
 public:
  CaretBlink() = default;
  ~CaretBlink();
  CaretBlink(const CaretBlink&) = delete;
  CaretBlink& operator=(const CaretBlink&) = delete;

  // Shows the caret at once and blinks it, repainting `area` (client
  // coordinates) at each phase.
  void start(HWND hwnd, RECT area);
  void stop();
  bool is_visible() const { return m_visible; }

 private:
  static void on_tick(HWND, UINT, UINT_PTR timer, DWORD time);
  void tick(DWORD time);

  UINT_PTR m_timer = 0;
  HWND m_hwnd = 0;
  RECT m_area{};
  DWORD m_started = 0;
  bool m_visible = true;
};

constexpr UINT kCaretBlinkMs = 530;      // Windows' default blink time
constexpr DWORD kCaretTimeoutMs = 5000;  // blinking stops after this long

// Starts, restarts or stops the caret for the view's focused element and
// repaints the control.
void update_caret(api::View& view);

}  // namespace interact
