// NotifyWinEvent and the structure test that backends serving assistive
// technology share.
#include "accessible.h"

#include "internal.h"

using namespace win;

void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild) {
  if (idObject != OBJID_CLIENT || !IsWindow(hwnd)) return;
  backend().accessible_event(hwnd, event, idChild);
}

namespace win {

bool same_structure(const AccessibleNode& a, const AccessibleNode& b) {
  if (a.role != b.role || a.level != b.level || a.children.size() != b.children.size()) return false;
  for (size_t i = 0; i < a.children.size(); i++)
    if (!same_structure(a.children[i], b.children[i])) return false;
  return true;
}

}  // namespace win
