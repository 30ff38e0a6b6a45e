// A stand-in for the layout engine's element operations, so that the
// bridge can be tested element by element: each element is a record filled
// by the test, every call is logged by name, and a test can make any
// operation answer a failure code.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <lua.hpp>

#include "htmlayout.h"
#include "script/runtime.h"

struct FakeElement {
  std::vector<std::pair<std::string, std::u16string>> attributes;  // in source order
  std::string inner_text;                                          // UTF-8
  std::string inner_html;                                          // UTF-8
  std::string outer_html;                                          // UTF-8
  VALUE value{};
  UINT uid = 0;
  RECT location{};
};

struct FakeEngine {
  std::map<HELEMENT, FakeElement> elements;   // handles not here (but 0) answer INVALID_HANDLE
  std::vector<std::string> calls;             // operation names, in call order
  std::map<std::string, int> forced_results;  // operation name -> result code
  std::map<HELEMENT, int> references;         // uses minus unuses
  UINT location_areas = 0;                    // last area selector asked for
};

extern FakeEngine fake_engine;

// A fresh engine and a fresh Lua state in ScriptState.
void ResetFakeEngine();
