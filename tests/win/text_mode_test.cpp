// Text-mode streams read "\r\n" as "\n", whatever the reads' sizes are.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "winapi.h"

namespace {

std::string read_all(const std::string& bytes, size_t buffer_size) {
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  std::FILE* stream = OpenTextModeStream(file, FALSE);
  std::setvbuf(stream, nullptr, _IOFBF, buffer_size);  // the size each read of the file asks for
  std::string text;
  for (int c; (c = std::fgetc(stream)) != EOF;) text += char(c);
  std::fclose(stream);
  return text;
}

TEST(TextMode, CarriageReturnsBeforeLineFeedsAreDropped) {
  struct Case {
    std::string bytes, text;
  } cases[] = {
      {"one\r\ntwo\r\n", "one\ntwo\n"},
      {"a\rb\r\r\nc\r", "a\rb\r\nc\r"},  // a lone "\r" stays, also at the end
      {"\r\n\r\n", "\n\n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    for (size_t size : {1, 2, 3, 4096})
      EXPECT_EQ(read_all(c.bytes, size), c.text) << c.bytes.size() << " bytes, reads of " << size;
  }
}

TEST(TextMode, WritesAndSeeksReachTheFile) {
  std::FILE* file = std::tmpfile();
  std::fputs("x\r\n", file);
  std::rewind(file);
  std::FILE* stream = OpenTextModeStream(file, TRUE);
  std::fseek(stream, 0, SEEK_END);
  std::fputs("y\n", stream);
  std::fseek(stream, 0, SEEK_SET);
  char line[16] = {};
  ASSERT_TRUE(std::fgets(line, sizeof line, stream));
  EXPECT_STREQ(line, "x\n");
  ASSERT_TRUE(std::fgets(line, sizeof line, stream));
  EXPECT_STREQ(line, "y\n");
  std::fclose(stream);
}

}  // namespace
