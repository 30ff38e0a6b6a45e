// URLs written on Windows keep their backslashes as folder separators,
// while a backslash still escapes what a URL could not hold otherwise.
#include <gtest/gtest.h>

#include "css/tokenizer.h"

namespace {

// The text of the first URL or string token.
std::string url_text(const std::string& css) {
  std::string input = css::preprocess(css);
  for (const css::Token& token : css::tokenize(input)) {
    if (token.is(css::TokenType::Url) || token.is(css::TokenType::String)) return token.value;
  }
  return "(none)";
}

TEST(WindowsUrls, BackslashesSeparateFolders) {
  struct Case {
    const char* css;
    const char* text;
  } cases[] = {
      {"url(IMG\\Door.JPG)", "IMG\\Door.JPG"},
      {"url(\"Img\\door.jpg\")", "Img\\door.jpg"},
      {"url( 'C:\\Games\\back.png' )", "C:\\Games\\back.png"},
      {"url('a\\'b.png')", "a'b.png"},
      {"url(a\\)b.png)", "a)b.png"},
      {"url(a\\\\b)", "a\\b"},
      {"'\\41 x'", "Ax"},  // outside a URL an escape stays an escape
  };
  for (const Case& c : cases) EXPECT_EQ(url_text(c.css), c.text) << c.css;
}

}  // namespace
