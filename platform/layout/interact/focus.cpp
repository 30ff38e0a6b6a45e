/*
 * Decides which elements can take the focus, finds the next one in tab order and moves the focus.
 * The focused element, the text selection and the focus ring flag are kept in the view's
 * ViewInput. move_focus delivers FOCUS_LOST, lets set_focus_silently make the change, then
 * delivers FOCUS_GOT, giving up as soon as a handler makes the document go away.
 * set_focus_silently sends neither event, but keeps the :focus states, the caret and assistive
 * technology in step.
 */
#include "interact/focus.h"

#include <optional>
#include <string_view>

#include "document/html_integer.h"
#include "interact/behavior.h"
#include "interact/caret.h"
#include "interact/interaction_state.h"
#include "interact/layout_access.h"
#include "interact/select_list.h"
#include "interact/text_control.h"
#include "interact/view_input.h"

namespace interact {

// Empty when the attribute is missing and also when its value does not parse, so a malformed
// tabindex makes nothing focusable.
static std::optional<long> tab_index(const dom::Element& element) {
  const std::string* value = element.attribute("tabindex");
  return value ? dom::parse_html_integer(*value) : std::nullopt;
}

static bool is_hidden_input(const dom::Element& element) {
  if (!element.has_tag("input")) return false;
  const std::string* type = element.attribute("type");
  // The length test turns away other types before a copy is made; the rest ignores ASCII case, so
  // "HIDDEN" counts too.
  if (!type || type->size() != 6) return false;
  std::string lower;
  for (char c : *type) lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower == "hidden";
}

static bool is_focusable_kind(const dom::Element& element) {
  if (element.has_state(dom::State::Disabled)) return false;
  // Settles the matter for native controls: a tabindex cannot make a hidden input focusable.
  if (element.control_kind() != dom::ControlKind::None) return !is_hidden_input(element);
  if (element.has_tag("a") && element.has_attribute("href")) return true;
  if (behavior_role(element)) return true;  // a control by its style
  return tab_index(element).has_value();
}

bool is_focusable(api::View& view, const dom::Element& element) {
  return is_focusable_kind(element) && is_rendered(view, element);
}

dom::Element* focusable_ancestor(api::View& view, dom::Element* element) {
  for (; element; element = element->parent())
    if (is_focusable(view, *element)) return element;
  return nullptr;
}

static bool is_tab_stop(api::View& view, const dom::Element& element) {
  std::optional<long> index = tab_index(element);
  // A negative index only takes the element out of the Tab walk; is_focusable still accepts it, so
  // focusable_ancestor can return it.
  if (index && *index < 0) return false;
  return is_focusable(view, element);
}

// Tab order here is document order: a positive tabindex makes an element a stop but does not move
// it ahead of others.
dom::Element* next_in_tab_order(api::View& view, const dom::Element* from, TabDirection direction) {
  const auto& elements = view.document->elements();
  const long count = long(elements.size());
  const bool forward = direction == TabDirection::Forward;
  // With no focus, start just outside the end we walk away from.
  const long start = from ? long(from->document_order()) : (forward ? -1 : count);
  for (long step = 1; step <= count; ++step) {
    // Adding count before the second % keeps the index from going negative. Of 5 elements, going
    // back from index 0 gives -1 % 5 = -1, then 4, the last one.
    long position = ((forward ? start + step : start - step) % count + count) % count;
    // The walk has come full circle, so no other element is a tab stop and the result is null, not
    // from.
    if (elements[position] == from) break;
    if (is_tab_stop(view, *elements[position])) return elements[position];
  }
  return nullptr;
}

void set_focus_silently(api::View& view, dom::Element* target) {
  ViewInput& input = view_input(view);
  dom::Element* old = input.focus;
  if (old == target) return;
  if (input.open_select && input.open_select == old) close_select_list(view);
  input.focus = target;
  input.focus_shows_ring = target != nullptr;
  input.selecting_text = false;
  // The first half of a surrogate pair typed in the old control must not join with input to the
  // new one.
  input.pending_high_surrogate = 0;
  if (old) set_state(view, *old, dom::State::Focus, false);
  if (target) {
    set_state(view, *target, dom::State::Focus, true);
    // The caret at the end is the starting point; move_focus replaces it with a full selection
    // when the focus came by key.
    input.selection = target->is_text_control() ? caret_at_end(*target) : TextSelection{};
  }
  update_caret(view);
  // The child id is the element's handle, or CHILDID_SELF when nothing in the document has the
  // focus.
  NotifyWinEvent(EVENT_OBJECT_FOCUS, view.hwnd, OBJID_CLIENT, target ? LONG(target->handle()) : CHILDID_SELF);
}

Delivery move_focus(DocumentRef ref, dom::Element* target, FocusCause cause) {
  api::View* view = resolve(ref);
  if (!view) return Delivery::Gone;
  dom::Element* old = view_input(*view).focus;
  if (old == target) return Delivery::Default;
  const HELEMENT old_handle = old ? old->handle() : 0;
  const HELEMENT new_handle = target ? target->handle() : 0;
  const BOOL by_mouse = cause == FocusCause::Mouse;
  if (old) {
    FOCUS_PARAMS lost{FOCUS_LOST, new_handle, by_mouse, FALSE};
    if (deliver_event(ref, HANDLE_FOCUS, old_handle, lost) == Delivery::Gone) return Delivery::Gone;
    view = resolve(ref);
    if (!view) return Delivery::Gone;
  }
  // Runs even when a FOCUS_LOST handler returned true, so handlers cannot veto the move. The
  // current focus is read again inside, so if a handler has already moved it, the element that has
  // it now is the one cleared.
  set_focus_silently(*view, target);
  // Tab into a text control selects its text, as browsers do; a click
  // places the caret where it fell (the mouse code does that). A click
  // draws no focus ring on a button or link, as browsers' :focus-visible.
  if (target && target->is_text_control() && cause == FocusCause::Key)
    view_input(*view).selection = select_all(control_text16(*target));
  // Must follow set_focus_silently, which turns the ring on for every target.
  if (target && cause == FocusCause::Mouse && !target->is_text_control()) view_input(*view).focus_shows_ring = false;
  if (!target) return Delivery::Default;
  FOCUS_PARAMS got{FOCUS_GOT, old_handle, by_mouse, FALSE};
  // Handled is folded into Default, so callers need only tell Gone from the rest.
  return deliver_event(ref, HANDLE_FOCUS, new_handle, got) == Delivery::Gone ? Delivery::Gone : Delivery::Default;
}

// Two passes let an autofocus element late in the document win over an earlier text field. An
// autofocus element that is disabled or not rendered is passed over.
dom::Element* initial_focus(api::View& view) {
  for (dom::Element* element : view.document->elements())
    if (element->has_attribute("autofocus") && is_focusable(view, *element)) return element;
  for (dom::Element* element : view.document->elements())
    if (element->is_text_control() && !is_hidden_input(*element) && is_focusable(view, *element)) return element;
  return nullptr;
}

}  // namespace interact
