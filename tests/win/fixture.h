// A headless screen per test, one window class whose procedure records
// every message, and a per-test hook to answer messages differently.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "core/backend.h"
#include "headless/headless.h"
#include "winapi.h"

namespace wintest {

struct Logged {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

extern std::vector<Logged> g_log;
// Answers a message instead of DefWindowProcA when it returns a value.
extern std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> g_handler;

LRESULT recording_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

constexpr HINSTANCE PLAYER = 1;

class WinTest : public ::testing::Test {
 protected:
  void SetUp() override;
  HWND create(DWORD style, HWND owner = 0, RECT rect = {100, 100, 500, 400});
  // Dispatches until no message is left (WM_PAINT included).
  void pump();
  // The messages the window got, in order, leaving out the ones listed.
  std::vector<UINT> messages_of(HWND hwnd, std::vector<UINT> ignored = {}) const;
  // Every (window, message) among `wanted`, in order.
  std::vector<std::pair<HWND, UINT>> sequence(std::vector<UINT> wanted) const;
};

}  // namespace wintest
