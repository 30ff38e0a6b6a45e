// The element wrapper: the player's hold on one element of a document that
// the layout engine shows, and the text conversions at the engine boundary.
//
// A TDomElement is a plain value record, copied freely; each copy keeps its
// own LastResult. Every query checks the engine's result code: the codes 1
// to 5 raise a DomError, which nothing in the player handles, so it ends the
// process with the fatal report (fatal.h) at the engine or script callback
// that was running.
//
// Engine references. Attach takes one reference on the element. The record
// itself never gives it back; instead the reference is noted in a list, and
// the ElementReferenceScope that the running event, query or popup event
// opened gives back everything noted since it opened when it closes. A long
// game therefore keeps alive only the elements of the events in progress.
#pragma once

#include <string>

#include "htmlayout.h"

using ElementHandle = HELEMENT;

// An engine failure seen by the wrapper. Records where it was raised, so
// that the report can name the code address and the calls that led there.
struct DomError {
  std::string message;
  void* frames[32];  // return addresses, the raising code first
  int frame_count;
};

[[noreturn]] void RaiseDomError(const std::string& message);

struct TDomElement {
  ElementHandle Handle;  // the element; 0 names no element
  int LastResult;        // result code of the last engine call made through this record

  void Attach(ElementHandle handle);
  void CheckResult(int code);
  int GetAttributeCount();
  std::string GetNthAttributeName(int index);
  std::string GetAttributeByName(const std::string& name);
  std::u16string GetHtml(bool outer);
  std::string GetInnerText();
  std::string GetValue();
  bool IsValid();
};

// The text that GetValue makes of a value record the engine has filled.
std::string ControlValueText(const VALUE& value);

std::string WideToAnsi(const std::u16string& wide);
std::u16string AnsiToWide(const std::string& ansi);
std::u16string Utf8ToWide(const std::string& bytes);

// Gives back, when it closes, the engine references that Attach took while
// it was open. Scopes nest with the calls that open them.
class ElementReferenceScope {
 public:
  ElementReferenceScope();
  ~ElementReferenceScope();
  ElementReferenceScope(const ElementReferenceScope&) = delete;
  ElementReferenceScope& operator=(const ElementReferenceScope&) = delete;

 private:
  size_t m_mark;  // count of references held when the scope opened
};
