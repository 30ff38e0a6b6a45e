#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

// Run under a locale with a decimal comma (see CMakeLists.txt). GTK has
// taken the rest of the locale from the environment; numbers keep their
// decimal point, so a game's tostring and tonumber work as anywhere else.
TEST(Start, NumbersKeepTheDecimalPoint) {
  std::string monetary = std::setlocale(LC_MONETARY, nullptr);
  if (monetary.find("de_DE") == std::string::npos) GTEST_SKIP() << "not under a German locale";
  char text[32];
  std::snprintf(text, sizeof text, "%g", 0.5);
  EXPECT_STREQ(text, "0.5");
  EXPECT_DOUBLE_EQ(std::strtod("1.25", nullptr), 1.25);
}

}  // namespace
