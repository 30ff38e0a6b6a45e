/*
 * Turns the events of a script run into readable lines on standard output while ScriptTraceOn is
 * set. The exported functions test that flag before they build any text, so with tracing off no
 * element is looked up.
 */
#include "script/trace.h"

#include <cstdio>

#include "dom/element.h"

bool ScriptTraceOn = false;

namespace {

// "a#go": the element's tag, then its id when it has one; "-" for no
// element. The tag is read off the element's own start tag.
std::string describe(HELEMENT he) {
  LPCSTR html = nullptr;
  // TRUE asks for the outer HTML, which begins with the element's own start tag; text that does
  // not start with "<" yields "-".
  if (he == 0 || HTMLayoutGetElementHtml(he, &html, TRUE) != HLDOM_OK || html == nullptr || html[0] != '<') return "-";
  std::string text = html + 1;
  // "<br/>" gives "br" and "<p class=x>" gives "p".
  std::string name = text.substr(0, text.find_first_of(" \t\n\r\f/>"));
  LPCWSTR id = nullptr;
  if (HTMLayoutGetAttributeByName(he, "id", &id) == HLDOM_OK && id != nullptr && id[0] != 0)
    name += "#" + WideToAnsi(id);
  return name;
}

void trace_line(const std::string& line) {
  std::printf("trace: %s\n", line.c_str());
  // Flushed line by line, so a piped trace shows each event at once.
  std::fflush(stdout);
}

}  // namespace

void TraceBehaviorEvent(UINT code, HELEMENT element, HELEMENT target) {
  if (ScriptTraceOn)
    trace_line("OnBehaviorEvent " + std::to_string(code) + " " + describe(element) + " " + describe(target));
}

void TraceElementEnum(HELEMENT element) {
  if (ScriptTraceOn) trace_line("OnElementEnum " + describe(element));
}

void TraceTimer(UINT id) {
  if (ScriptTraceOn) trace_line("OnTimer " + std::to_string(id));
}

void TracePopupOpens(const char* title, INT width, INT height, bool autosize) {
  if (ScriptTraceOn)
    trace_line(std::string("showmsg \"") + (title ? title : "") + "\" " + std::to_string(width) + "x" +
               std::to_string(height) + (autosize ? " autosize" : ""));
}

void TracePopupAnswers(const std::string& answer) {
  if (ScriptTraceOn) trace_line("showmsg answers \"" + answer + "\"");
}
