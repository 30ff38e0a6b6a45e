/*
 * Runs the caret's blinking from a thread timer and repaints its area at each phase. A table from
 * timer id to caret leads each tick back to its object; start and stop keep the table and the
 * timer in step.
 */
#include "interact/caret.h"

#include <unordered_map>

#include "interact/layout_access.h"
#include "interact/view_input.h"

namespace interact {

// Thread timers name no window, so the procedure finds its caret here.
static std::unordered_map<UINT_PTR, CaretBlink*>& blinking_carets() {
  static std::unordered_map<UINT_PTR, CaretBlink*> table;
  return table;
}

// Removes the table's pointer to this caret, which a later tick would otherwise follow.
CaretBlink::~CaretBlink() { stop(); }

void CaretBlink::start(HWND hwnd, RECT area) {
  // Repaints the old place before m_area is overwritten, so a moved caret leaves no trace there.
  if (m_timer && m_hwnd == hwnd) InvalidateRect(m_hwnd, &m_area, FALSE);
  stop();
  m_hwnd = hwnd;
  m_area = area;
  m_visible = true;
  m_started = GetTickCount();
  m_timer = SetTimer(0, 0, kCaretBlinkMs, &CaretBlink::on_tick);
  // If no timer could be made, the caret is simply shown without blinking.
  if (m_timer) blinking_carets()[m_timer] = this;
  InvalidateRect(m_hwnd, &m_area, FALSE);
}

void CaretBlink::stop() {
  if (m_timer) {
    KillTimer(0, m_timer);
    blinking_carets().erase(m_timer);
    m_timer = 0;
  }
  m_visible = true;
}

void CaretBlink::on_tick(HWND, UINT, UINT_PTR timer, DWORD time) {
  auto it = blinking_carets().find(timer);
  if (it == blinking_carets().end()) {
    KillTimer(0, timer);
    return;
  }
  it->second->tick(time);
}

void CaretBlink::tick(DWORD time) {
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is 512
  // ms.
  if (time - m_started >= kCaretTimeoutMs) {
    stop();  // leaves the caret shown
  } else {
    m_visible = !m_visible;
  }
  InvalidateRect(m_hwnd, &m_area, FALSE);
}

void update_caret(api::View& view) {
  ViewInput& input = view_input(view);
  if (input.focus && input.focus->is_text_control())
    input.caret.start(view.hwnd, element_client_rect(view, *input.focus));
  else
    input.caret.stop();
}

}  // namespace interact
