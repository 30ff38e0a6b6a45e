// The report of an engine failure that nothing handled.
//
// It is made at the callback or host function that was running when the
// wrapper raised, before anything unwinds into the engine or the Lua
// library: a message box that dispatches nothing of the player's queue (so
// no script code runs while it is open), the same text on standard error,
// then the process ends with exit status 217.
#pragma once

#include <exception>
#include <string>

#include "dom/element.h"

// The text of the report: the raising code address, the message, the calls.
std::string UnhandledExceptionText(const DomError& error);

[[noreturn]] void ReportUnhandledException(const DomError& error);
// Any other C++ exception caught at a callback boundary, reported the same way.
[[noreturn]] void ReportUnhandledException(const std::exception& error);
