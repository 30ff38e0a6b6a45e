// The seam between the Win32-style core and a backend (gtk/ or headless/).
//
// The core owns every piece of Win32 state: classes, windows and their
// rectangles, styles and extra bytes, the message queue, timers, focus,
// activation, capture, key state, invalid regions. A backend owns only the
// native side: toolkit windows, the toolkit's event loop, the clock, the
// screen, dialogs and the clipboard. It implements `Backend` and installs an
// instance with `install_backend` before WinMain runs; the core calls it
// through that pointer only, so win_core never links to backend symbols.
//
// The other direction: the backend reports what happened natively with the
// functions at the end of this file (input, exposures, moves done by the
// window manager, activation). It may call these, and any winapi.h function,
// from inside `wait` and from its dialog callbacks.
//
// Units: pixels; rectangles in screen coordinates unless named "client";
// texts handed across this seam are UTF-8 (the core converts from and to the
// ANSI code page).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "winapi.h"

namespace win {

// How far the native frame reaches beyond the client area on each side.
struct Insets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// A window as the backend is told about it when it is created.
struct NativeWindow {
  HWND hwnd = 0;
  HWND owner = 0;  // owned windows stay above their owner (GTK: transient-for)
  DWORD style = 0;
  DWORD ex_style = 0;
  RECT outer{};   // the window rectangle, frame included
  RECT client{};  // the client area, screen coordinates
  std::string title;
};

enum class ShowState { Hidden, Normal, Maximized, Minimized };

// The stock cursors of LoadCursorA.
enum class Cursor { Arrow, IBeam, Wait, Cross, SizeAll, No, Hand, Help };

// Where painting comes from.
// - MessageQueue (headless): GetMessageA retrieves WM_PAINT for a visible
//   window with an invalid region; BeginPaint asks `begin_paint` for a
//   context on that window's surface and EndPaint hands it back.
// - DrawCallback (gtk): invalidation only calls `queue_repaint`; the
//   toolkit's draw handler calls `win::paint_window(hwnd, cr)`, which runs
//   WM_PAINT right there with BeginPaint handing out that `cr`. GetMessageA
//   never retrieves WM_PAINT itself.
enum class PaintSource { MessageQueue, DrawCallback };

struct MessageBoxRequest {
  HWND owner = 0;
  std::string text;
  std::string caption;
  UINT type = MB_OK;  // buttons and icon, MB_* values
};

struct FileFilter {
  std::string description;  // "Saved games"
  std::string pattern;      // "*.sav;*.txt", Win32 style, ';' separated
};

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::Open;
  HWND owner = 0;
  std::string title;  // empty: the dialog's own title ("Open", "Save As")
  std::vector<FileFilter> filters;
  int filter_index = 0;      // 0-based index into filters, selected first
  std::string initial_dir;   // empty: the current folder
  std::string initial_name;  // the name field's initial text
  DWORD flags = 0;           // OFN_* flags as the program gave them
};

// A dialog's identity while it is open; dialogs may nest (a timer handler
// running inside one pump can open another).
using DialogId = uint32_t;

class Backend {
 public:
  virtual ~Backend() = default;

  // ---- windows
  // The frame a window of this style gets (caption, border, sizing frame).
  // The core derives the client area from the window rectangle with it.
  virtual Insets frame_insets(DWORD style, DWORD ex_style) = 0;
  // Creates the native window, hidden.
  virtual void create_window(const NativeWindow& window) = 0;
  virtual void destroy_window(HWND hwnd) = 0;
  // Moves and resizes: the new window rectangle and client area.
  virtual void place_window(HWND hwnd, const RECT& outer, const RECT& client) = 0;
  // Shows, hides, maximizes, minimizes or restores; `activate` asks for the
  // window to be raised and given the keyboard focus as well.
  virtual void set_show_state(HWND hwnd, ShowState state, bool activate) = 0;
  // A style change on the live window (decorations, resizability, the
  // maximize button). The rectangles follow with place_window.
  virtual void set_style(HWND hwnd, DWORD style, DWORD ex_style) = 0;
  virtual void set_title(HWND hwnd, const std::string& title) = 0;
  // The smallest window size the user may drag a resizable window to, as
  // the window answered WM_GETMINMAXINFO.
  virtual void set_min_track_size(HWND hwnd, SIZE size) = 0;
  // Raise the window and give it the keyboard focus (the layer's own
  // activation moved to it).
  virtual void activate(HWND hwnd) = 0;
  // Pointer grab for SetCapture; 0 releases it.
  virtual void set_capture(HWND hwnd) = 0;
  virtual void set_cursor(Cursor cursor) = 0;

  // ---- painting
  virtual PaintSource paint_source() = 0;
  // Part of the client area became invalid (client coordinates).
  virtual void queue_repaint(HWND hwnd, const RECT& client_area) = 0;
  // UpdateWindow for DrawCallback backends: run the draw handler for the
  // window's pending areas before returning. Unused for MessageQueue.
  virtual void repaint_now(HWND hwnd) = 0;
  // MessageQueue backends: a fresh context on the window's client area,
  // origin at the client's top-left; the core clips it and owns it until
  // end_paint. Unused for DrawCallback.
  virtual cairo_t* begin_paint(HWND hwnd) = 0;
  virtual void end_paint(HWND hwnd, cairo_t* cr) = 0;

  // ---- time
  // Milliseconds since an arbitrary start; GetTickCount is its low 32 bits.
  virtual uint64_t now_ms() = 0;
  // A message loop found nothing to retrieve: block until native input
  // arrives (reported with the functions below), a dialog is answered, or
  // `timeout_ms` passes (the next timer is due). No timeout: nothing is due
  // and only input can wake the loop. May return early; the core looks
  // again after every return.
  virtual void wait(std::optional<uint64_t> timeout_ms) = 0;
  // Sleep(): stop the thread; nothing is dispatched meanwhile.
  virtual void sleep(DWORD milliseconds) = 0;

  // ---- screen
  virtual SIZE screen_size() = 0;
  // ChangeDisplaySettingsA: a new screen size, or nullopt for the mode the
  // session started in. Answers a DISP_CHANGE_* value; a size with no
  // matching mode answers DISP_CHANGE_BADMODE and changes nothing.
  virtual LONG change_display_mode(std::optional<SIZE> size) = 0;

  // ---- modal dialogs
  // Open the dialog and return at once; call `done` when the user answers
  // (from inside `wait`, or at once when the answer is already known). The
  // core pumps messages until then. A message box answers an ID* value.
  virtual void open_message_box(DialogId id, const MessageBoxRequest& request, std::function<void(int)> done) = 0;
  // nullopt: cancelled. Otherwise the chosen path, absolute.
  virtual void open_file_dialog(DialogId id, const FileDialogRequest& request,
                                std::function<void(std::optional<std::string>)> done) = 0;
  // Close a dialog that is still open, without calling its `done` (its pump
  // fetched a quit request, or an exception left it). An id that is no
  // longer open is ignored.
  virtual void close_dialog(DialogId id) = 0;

  // ---- clipboard
  virtual void set_clipboard_text(const std::string& text) = 0;
  virtual std::optional<std::string> clipboard_text() = 0;
  virtual void set_primary_selection_text(const std::string& text) = 0;

  // ---- theme
  // Selected text's background and its text colour.
  virtual COLORREF highlight_color() = 0;
  virtual COLORREF highlight_text_color() = 0;

  // ---- accessibility
  // NotifyWinEvent: the window's content changed (accessible.h). A backend
  // that serves no assistive technology, or none that reads this window,
  // does nothing.
  virtual void accessible_event(HWND hwnd, DWORD event, LONG child) = 0;
};

// Installs the backend the core calls from now on; the core does not own it.
void install_backend(Backend* backend);
Backend& backend();

// ---- native events, backend to core

// Queues a mouse or key message as input. `msg.hwnd` is the native window
// the event came to; the core sends keys to the focus window and mouse
// messages to the capture window when one is set, converting coordinates.
// Mouse messages carry client coordinates of `msg.hwnd` in lParam (also
// WM_MOUSEWHEEL: the core turns its lParam into screen coordinates, as
// Win32 delivers it) and MK_* flags in wParam. Key messages carry the
// virtual-key code in wParam and Win32's key lParam (repeat count 1, bit 29
// when Alt is held, bit 30 previous state, bit 31 on release). `typed_text`
// is what a key down types (UTF-8, from the keymap or the input method):
// TranslateMessage turns it into one WM_CHAR per UTF-16 unit. The core
// stamps `time` and `pt` itself.
void post_input(const MSG& msg, const std::string& typed_text = {});
// Text that arrived without a key (an input method's commit): queued as
// WM_CHAR messages for the focus window, one per UTF-16 unit.
void post_char_input(HWND hwnd, const std::string& text);
// The pointer left the window's client area (TrackMouseEvent's WM_MOUSELEAVE).
void pointer_left(HWND hwnd);
// The window manager moved, resized, maximized or restored the window: the
// core records the new rectangle and sends WM_MOVE and WM_SIZE.
void native_geometry_changed(HWND hwnd, const RECT& outer, bool zoomed);
// The window manager activated the window (a click, the task switcher).
void native_activated(HWND hwnd);
// The window manager's close button: posts WM_CLOSE.
void native_close_requested(HWND hwnd);
// DrawCallback backends, from the toolkit's draw handler: the area in `cr`'s
// clip (client coordinates) joins the invalid region and the window's
// procedure gets WM_PAINT now, its BeginPaint handing out `cr`.
void paint_window(HWND hwnd, cairo_t* cr);

// ---- program start, called by the backend's main()

// The path the program was started by (argv[0], or the path kestro-run
// plays as); GetModuleFileNameA answers it made absolute.
void set_module_path(const std::string& path);
// Stores __argc/__argv and answers the command line WinMain takes: the words
// after the program's name, quoted where they hold blanks, kept until the
// next call. The program's main() then calls WinMain itself.
LPSTR set_program_words(int argc, char** argv);

}  // namespace win
