// The fatal report of an engine failure.

#include "dom/fatal.h"

#include <cstdio>

#include "winapi.h"

// Formats an engine failure as text, writes it to standard error, shows it in a message box and
// ends the process; other exceptions are first turned into a DomError.
constexpr UINT UNHANDLED_EXCEPTION_EXIT_STATUS = 217;

static std::string code_address(const void* address) {
  // "$", 16 hex digits and the zero byte take 18 bytes.
  char text[20];
  snprintf(text, sizeof text, "$%016llX", (unsigned long long)(uintptr_t)address);
  return text;
}

std::string UnhandledExceptionText(const DomError& error) {
  const void* at = error.frame_count > 0 ? error.frames[0] : nullptr;
  std::string text = "An unhandled exception occurred at " + code_address(at) + " :\n";
  text += "Exception : " + error.message + "\n";
  for (int i = 0; i < error.frame_count; i++) text += "  " + code_address(error.frames[i]) + "\n";
  return text;
}

void ReportUnhandledException(const DomError& error) {
  std::string text = UnhandledExceptionText(error);
  fputs(text.c_str(), stderr);
  fflush(stderr);
  MessageBoxNoDispatchA(0, text.c_str(), "Error", MB_OK | MB_ICONERROR);
  ExitProcess(UNHANDLED_EXCEPTION_EXIT_STATUS);
}

void ReportUnhandledException(const std::exception& error) {
  try {
    // Thrown to be caught just below: the report needs a DomError for its address and calls.
    RaiseDomError(error.what());
  } catch (const DomError& raised) {
    ReportUnhandledException(raised);
  }
}
