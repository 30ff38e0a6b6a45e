/*
 * Changes a text's case by Unicode rules: GLib converts whole strings to capitals or small
 * letters, while capitalizing rebuilds the text character by character.
 */
#include "layout/text_transform.h"

#include <glib.h>

namespace layout {

std::string apply_text_transform(const std::string& text, style::TextTransform transform) {
  using style::TextTransform;
  // The GLib calls below require valid UTF-8.
  if (transform == TextTransform::None || !g_utf8_validate(text.data(), text.size(), nullptr)) return text;
  auto take = [](gchar* s) {
    std::string out(s);
    g_free(s);
    return out;
  };
  if (transform == TextTransform::Uppercase) return take(g_utf8_strup(text.data(), text.size()));
  if (transform == TextTransform::Lowercase) return take(g_utf8_strdown(text.data(), text.size()));
  // Capitalize: the first letter of each word.
  std::string out;
  bool at_word_start = true;
  for (const char* p = text.data(); p < text.data() + text.size(); p = g_utf8_next_char(p)) {
    gunichar c = g_utf8_get_char(p);
    if (at_word_start && g_unichar_isalpha(c)) c = g_unichar_totitle(c);
    // Only white space opens a word: "well-known fact" becomes "Well-known Fact".
    at_word_start = g_unichar_isspace(c);
    // g_unichar_to_utf8 may need six bytes and adds no terminator, so its returned length bounds
    // the append.
    char buffer[6];
    out.append(buffer, g_unichar_to_utf8(c, buffer));
  }
  return out;
}

}  // namespace layout
