// Modal dialogs: message boxes and the Open and Save As dialogs.
//
// The backend shows the dialog and answers later; meanwhile the layer's own
// pump runs, so other windows repaint and timers tick, and the owner is
// disabled so that it takes no input. A quit request fetched by the pump
// closes the dialog unanswered and is posted again for the loop outside.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "internal.h"

using namespace win;

namespace {

// Disables the owner for the dialog's lifetime and closes a dialog that is
// still open when the pump is left (by a quit request or an exception).
class ModalScope {
 public:
  ModalScope(HWND owner, Dispatch dispatch) : m_owner(owner), m_id(core().next_dialog_id++) {
    // Disabling sends WM_ENABLE; a box that dispatches nothing runs no
    // program code at all, and its owner gets no input anyway.
    if (dispatch == Dispatch::Yes && find_live_window(owner)) m_reenable = !EnableWindow(owner, FALSE);
  }
  ~ModalScope() {
    if (!m_answered) backend().close_dialog(m_id);
    if (m_reenable && IsWindow(m_owner)) EnableWindow(m_owner, TRUE);
  }
  DialogId id() const { return m_id; }
  void answered() { m_answered = true; }

 private:
  HWND m_owner;
  DialogId m_id;
  bool m_reenable = false;
  bool m_answered = false;
};

int message_box(HWND owner, LPCSTR text, LPCSTR caption, UINT type, Dispatch dispatch) {
  MessageBoxRequest request{owner, ansi_to_utf8(text ? text : ""), ansi_to_utf8(caption ? caption : "Error"), type};
  ModalScope scope(owner, dispatch);
  auto answer = std::make_shared<std::optional<int>>();
  backend().open_message_box(scope.id(), request, [answer](int a) { *answer = a; });
  bool done = run_modal_pump([&] { return answer->has_value(); }, dispatch);
  if (!done) return 0;
  scope.answered();
  return **answer;
}

std::vector<FileFilter> parse_filters(LPCSTR filter) {
  std::vector<FileFilter> filters;
  while (filter && *filter) {
    const char* pattern = filter + std::strlen(filter) + 1;
    filters.push_back({ansi_to_utf8(filter), ansi_to_utf8(pattern)});
    if (!*pattern) break;
    filter = pattern + std::strlen(pattern) + 1;
  }
  return filters;
}

void copy_text(LPSTR buffer, DWORD size, const std::string& text) {
  if (!buffer || size == 0) return;
  size_t n = std::min(text.size(), size_t(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
}

BOOL file_dialog(OPENFILENAMEA* ofn, FileDialogKind kind) {
  core().dialog_error = 0;
  if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
  FileDialogRequest request;
  request.kind = kind;
  request.owner = ofn->hwndOwner;
  request.title = ofn->lpstrTitle ? ansi_to_utf8(ofn->lpstrTitle) : "";
  request.filters = parse_filters(ofn->lpstrFilter);
  request.filter_index = ofn->nFilterIndex > 0 ? int(ofn->nFilterIndex) - 1 : 0;
  request.initial_dir = ofn->lpstrInitialDir ? host_file_name(ansi_to_utf8(ofn->lpstrInitialDir)) : "";
  request.initial_name = ansi_to_utf8(std::string_view(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile)));
  request.flags = ofn->Flags;

  ModalScope scope(ofn->hwndOwner, Dispatch::Yes);
  struct Answer {
    bool given = false;
    std::optional<std::string> path;
  };
  auto answer = std::make_shared<Answer>();
  backend().open_file_dialog(scope.id(), request, [answer](std::optional<std::string> path) {
    answer->given = true;
    answer->path = std::move(path);
  });
  bool done = run_modal_pump([&] { return answer->given; }, Dispatch::Yes);
  if (!done) return FALSE;
  scope.answered();
  if (!answer->path) return FALSE;

  std::filesystem::path chosen(*answer->path);
  std::string path = utf8_to_ansi(*answer->path);
  if (path.size() + 1 > ofn->nMaxFile) {
    core().dialog_error = FNERR_BUFFERTOOSMALL;
    return FALSE;
  }
  std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
  std::string name = utf8_to_ansi(chosen.filename().string());
  std::string extension = utf8_to_ansi(chosen.extension().string());
  ofn->nFileOffset = WORD(path.size() - name.size());
  ofn->nFileExtension = extension.empty() ? WORD(path.size()) : WORD(path.size() - extension.size() + 1);
  copy_text(ofn->lpstrFileTitle, ofn->nMaxFileTitle, name);
  // Win32 leaves the current folder at the chosen file's folder.
  if (!(ofn->Flags & OFN_NOCHANGEDIR)) SetCurrentDirectoryA(utf8_to_ansi(chosen.parent_path().string()).c_str());
  return TRUE;
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return message_box(owner, text, caption, type, Dispatch::Yes);
}

int MessageBoxNoDispatchA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return message_box(owner, text, caption, type, Dispatch::No);
}

BOOL GetOpenFileNameA(OPENFILENAMEA* ofn) { return file_dialog(ofn, FileDialogKind::Open); }

BOOL GetSaveFileNameA(OPENFILENAMEA* ofn) { return file_dialog(ofn, FileDialogKind::Save); }

DWORD CommDlgExtendedError() { return core().dialog_error; }
