// CSS Syntax Module Level 3, section 4.3, "Tokenizer algorithms", followed
// step by step on UTF-8 bytes. Code points above U+007F only matter as
// "non-ASCII ident code points", so the tokenizer looks at bytes and lets
// every byte >= 0x80 pass as part of an identifier.
#include "css/tokenizer.h"
#include "document/decode.h"

#include <charconv>
#include <cmath>

namespace css {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bytes outside A to Z must be equal as they stand, so non-ASCII letters are compared with case.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string to_ascii_lowercase(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return out;
}

bool Token::is_ident(std::string_view name) const {
  return type == TokenType::Ident && equals_ignoring_ascii_case(value, name);
}

std::string preprocess(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (size_t i = 0; i < input.size(); ++i) {
    char c = input[i];
    if (c == '\r') {
      out += '\n';
      // Skips the LF of a CR LF pair, so that "a\r\nb" becomes "a\nb" with a single newline.
      if (i + 1 < input.size() && input[i + 1] == '\n') ++i;
    } else if (c == '\f') {
      out += '\n';
    } else if (c == '\0') {
      // One byte becomes three, so the output can be longer than the input and offsets into one do
      // not fit the other.
      out += "\xEF\xBF\xBD";
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

// These take an int because peek() gives bytes as 0 to 255 and the end as -1. The end fails every
// one of these tests, so loops built on them stop there without a separate check.
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_hex_digit(int c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool is_ident_start(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80; }
bool is_ident_char(int c) { return is_ident_start(c) || is_digit(c) || c == '-'; }
// CR and FF are missing because preprocess() has already turned them into LF.
bool is_whitespace(int c) { return c == ' ' || c == '\t' || c == '\n'; }
bool is_non_printable(int c) { return (c >= 0 && c <= 8) || c == 0x0B || (c >= 0x0E && c <= 0x1F) || c == 0x7F; }

// The caller must have checked is_hex_digit(); other characters give a meaningless number.
int hex_value(int c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// m_pos only moves forward; decisions are made by looking ahead with peek(), not by going back.
// Each call of consume_token takes at least one byte, which is what ends run().
class Tokenizer {
 public:
  explicit Tokenizer(std::string_view input) : m_in(input) {}

  std::vector<Token> run() {
    std::vector<Token> tokens;
    for (;;) {
      consume_comments();
      if (m_pos >= m_in.size()) break;
      uint32_t start = uint32_t(m_pos);
      Token token = consume_token();
      token.offset = start;
      token.end = uint32_t(m_pos);
      tokens.push_back(std::move(token));
    }
    return tokens;
  }

 private:
  // The code unit at m_pos + n, or -1 past the end.
  int peek(size_t n = 0) const { return m_pos + n < m_in.size() ? (unsigned char)m_in[m_pos + n] : -1; }

  // Section 4.3.2.
  void consume_comments() {
    while (peek() == '/' && peek(1) == '*') {
      size_t close = m_in.find("*/", m_pos + 2);
      m_pos = close == std::string_view::npos ? m_in.size() : close + 2;
    }
  }

  static Token make(TokenType type, std::string value = {}) {
    Token t;
    t.type = type;
    t.value = std::move(value);
    return t;
  }

  // Pages made on Windows name their images with "\" between folders
  // (url(IMG\Door.JPG)): in a URL a backslash is kept as written, unless
  // it escapes what the URL could not hold otherwise (a quote, a
  // parenthesis, a blank, a backslash). `n` is where the character after
  // the backslash is, from m_pos.
  bool is_folder_separator_in_url(size_t n) const {
    // Hex digits are deliberately absent from the exceptions. The "\D" in IMG\Door.JPG stays two
    // characters, where as an escape it would become U+000D.
    int next = peek(n);
    return next != -1 && next != '"' && next != '\'' && next != '(' && next != ')' && next != '\\' &&
           !is_whitespace(next);
  }

  // Section 4.3.8: do these two code points start a valid escape?
  bool is_valid_escape(size_t n = 0) const { return peek(n) == '\\' && peek(n + 1) != '\n' && peek(n + 1) != -1; }

  // Section 4.3.9: would these three code points start an ident sequence?
  bool would_start_ident(size_t n = 0) const {
    int c = peek(n);
    // "--" is enough by itself, so "-->" passes this test as well; consume_token has to look for
    // CDC first.
    if (c == '-') return is_ident_start(peek(n + 1)) || peek(n + 1) == '-' || is_valid_escape(n + 1);
    if (is_ident_start(c)) return true;
    return is_valid_escape(n);
  }

  // Section 4.3.10: would these three code points start a number?
  bool would_start_number() const {
    int c = peek();
    if (c == '+' || c == '-') {
      if (is_digit(peek(1))) return true;
      return peek(1) == '.' && is_digit(peek(2));
    }
    if (c == '.') return is_digit(peek(1));
    return is_digit(c);
  }

  // Section 4.3.7, after the backslash.
  void consume_escape(std::string& out) {
    int c = peek();
    if (c == -1) {
      out += "\xEF\xBF\xBD";
      return;
    }
    if (is_hex_digit(c)) {
      uint32_t cp = 0;
      for (int i = 0; i < 6 && is_hex_digit(peek()); ++i) {
        cp = cp * 16 + uint32_t(hex_value(peek()));
        ++m_pos;
      }
      // One blank ends the escape and belongs to it: "\26 B" is "&B", while "\26B" is the single
      // character U+026B.
      if (is_whitespace(peek())) ++m_pos;
      if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
      dom::append_utf8(out, cp);
      return;
    }
    out += char(c);
    ++m_pos;
  }

  // Section 4.3.11.
  std::string consume_ident_sequence() {
    std::string out;
    for (;;) {
      int c = peek();
      if (is_ident_char(c)) {
        out += char(c);
        ++m_pos;
      } else if (is_valid_escape()) {
        ++m_pos;
        consume_escape(out);
      } else {
        return out;
      }
    }
  }

  // Section 4.3.12.
  void consume_number(Token& t) {
    size_t start = m_pos;
    t.is_integer = true;
    if (peek() == '+' || peek() == '-') ++m_pos;
    while (is_digit(peek())) ++m_pos;
    // The point needs a digit behind it. In "1." the number is 1 and the point becomes a token of
    // its own.
    if (peek() == '.' && is_digit(peek(1))) {
      m_pos += 2;
      t.is_integer = false;
      while (is_digit(peek())) ++m_pos;
    }
    // Without a digit after it, "e" belongs to a unit: "2em" is 2 with the unit "em", while "1e3"
    // is 1000.
    if ((peek() == 'e' || peek() == 'E') &&
        (is_digit(peek(1)) || ((peek(1) == '+' || peek(1) == '-') && is_digit(peek(2))))) {
      m_pos += 2;
      t.is_integer = false;
      while (is_digit(peek())) ++m_pos;
    }
    // from_chars ignores the locale (a GTK program may run under one
    // with a decimal comma) but takes no leading "+".
    const char* first = m_in.data() + start;
    if (*first == '+') ++first;
    double v = 0;
    auto result = std::from_chars(first, m_in.data() + m_pos, v);
    // from_chars leaves v untouched in this case, so a value has to be chosen here. "1e-999" has a
    // minus after the "e" and gives 0; "-1e999" gives -3.4e38, a size that still fits a float.
    if (result.ec == std::errc::result_out_of_range) {
      // Too small rounds to 0, too large clamps.
      std::string_view text(first, size_t(m_in.data() + m_pos - first));
      size_t e = text.find_first_of("eE");
      bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
      v = tiny ? 0 : (*first == '-' ? -3.4e38 : 3.4e38);
    }
    t.number = std::isfinite(v) ? v : 0;
  }

  // Section 4.3.3.
  Token consume_numeric() {
    Token t;
    consume_number(t);
    // "10px" becomes a dimension with number 10 and value "px". In "5-3" the hyphen is followed by
    // a digit and starts no name, so 5 and -3 come out as two numbers.
    if (would_start_ident()) {
      t.type = TokenType::Dimension;
      t.value = consume_ident_sequence();
    } else if (peek() == '%') {
      ++m_pos;
      t.type = TokenType::Percentage;
    } else {
      t.type = TokenType::Number;
    }
    return t;
  }

  // Section 4.3.4.
  Token consume_ident_like() {
    std::string name = consume_ident_sequence();
    // The name is compared after its escapes are resolved, so an escaped spelling of url counts
    // too.
    if (equals_ignoring_ascii_case(name, "url") && peek() == '(') {
      ++m_pos;
      while (is_whitespace(peek()) && is_whitespace(peek(1))) ++m_pos;
      // The loop above leaves at most one blank, so two characters are enough to find a quote.
      // That blank is not consumed and comes out as a whitespace token between the function and
      // its string.
      int c = peek(), d = peek(1);
      if (c == '"' || c == '\'' || (is_whitespace(c) && (d == '"' || d == '\''))) {
        // Tells consume_string to use the URL rule for backslashes. Only the one possible
        // whitespace token comes before that string, so the flag cannot reach a different one.
        m_url_string_next = true;
        return make(TokenType::Function, name);
      }
      return consume_url();
    }
    if (peek() == '(') {
      ++m_pos;
      return make(TokenType::Function, name);
    }
    return make(TokenType::Ident, name);
  }

  // Section 4.3.5.
  Token consume_string(int ending) {
    Token t = make(TokenType::String);
    bool is_url = m_url_string_next;
    m_url_string_next = false;
    for (;;) {
      int c = peek();
      if (c == -1) return t;
      if (c == ending) {
        ++m_pos;
        return t;
      }
      if (c == '\n') {
        t.type = TokenType::BadString;  // the newline is not consumed
        return t;
      }
      // The character is consumed before it is examined, so the one after a backslash is at
      // peek(0) here; consume_url has not moved yet and passes 1.
      ++m_pos;
      if (c == '\\' && is_url && is_folder_separator_in_url(0)) {
        t.value += char(c);
        continue;
      }
      if (c == '\\') {
        // A backslash that ends the input adds nothing to the value.
        if (peek() == -1) continue;
        if (peek() == '\n') {
          ++m_pos;
          continue;
        }
        consume_escape(t.value);
        continue;
      }
      t.value += char(c);
    }
  }

  // Section 4.3.6.
  Token consume_url() {
    Token t = make(TokenType::Url);
    while (is_whitespace(peek())) ++m_pos;
    for (;;) {
      int c = peek();
      if (c == -1) return t;
      if (c == ')') {
        ++m_pos;
        return t;
      }
      // Blanks may only stand before the end: "url( a )" has the value "a", but "url(a b)" is a
      // BadUrl.
      if (is_whitespace(c)) {
        while (is_whitespace(peek())) ++m_pos;
        if (peek() == ')' || peek() == -1) {
          if (peek() == ')') ++m_pos;
          return t;
        }
        consume_bad_url_remnants();
        return make(TokenType::BadUrl);
      }
      if (c == '"' || c == '\'' || c == '(' || is_non_printable(c)) {
        consume_bad_url_remnants();
        return make(TokenType::BadUrl);
      }
      // Must precede the escape branch, which would decode the folder name's first letters. What
      // gets past it is a backslash before a quote, parenthesis, blank or backslash, or at the end
      // of the input.
      if (c == '\\' && is_folder_separator_in_url(1)) {
        t.value += char(c);
        ++m_pos;
        continue;
      }
      if (c == '\\') {
        // False for a backslash before a newline or at the end of the input, both of which make
        // the URL bad.
        if (is_valid_escape()) {
          ++m_pos;
          consume_escape(t.value);
          continue;
        }
        consume_bad_url_remnants();
        return make(TokenType::BadUrl);
      }
      t.value += char(c);
      ++m_pos;
    }
  }

  // Section 4.3.14.
  void consume_bad_url_remnants() {
    for (;;) {
      int c = peek();
      if (c == -1) return;
      if (c == ')') {
        ++m_pos;
        return;
      }
      if (is_valid_escape()) {
        ++m_pos;
        std::string ignored;
        consume_escape(ignored);
        continue;
      }
      ++m_pos;
    }
  }

  // One code point as a delim token; a multi-byte UTF-8 sequence stays whole.
  Token consume_delim() {
    size_t start = m_pos++;
    while (m_pos < m_in.size() && ((unsigned char)m_in[m_pos] & 0xC0) == 0x80) ++m_pos;
    return make(TokenType::Delim, std::string(m_in.substr(start, m_pos - start)));
  }

  // Section 4.3.1.
  Token consume_token() {
    int c = peek();
    if (is_whitespace(c)) {
      while (is_whitespace(peek())) ++m_pos;
      return make(TokenType::Whitespace);
    }
    if (is_digit(c)) return consume_numeric();
    if (is_ident_start(c)) return consume_ident_like();
    switch (c) {
      case '"':
      case '\'':
        ++m_pos;
        return consume_string(c);
      case '#':
        if (is_ident_char(peek(1)) || is_valid_escape(1)) {
          ++m_pos;
          Token t = make(TokenType::Hash);
          // Asked before the sequence is consumed, since it looks ahead from m_pos. "#a1" is an
          // id, "#1a" is a hash that is not.
          t.is_id = would_start_ident();
          t.value = consume_ident_sequence();
          return t;
        }
        return consume_delim();
      case '(':
        ++m_pos;
        return make(TokenType::OpenParen);
      case ')':
        ++m_pos;
        return make(TokenType::CloseParen);
      case '[':
        ++m_pos;
        return make(TokenType::OpenSquare);
      case ']':
        ++m_pos;
        return make(TokenType::CloseSquare);
      case '{':
        ++m_pos;
        return make(TokenType::OpenCurly);
      case '}':
        ++m_pos;
        return make(TokenType::CloseCurly);
      case ',':
        ++m_pos;
        return make(TokenType::Comma);
      case ':':
        ++m_pos;
        return make(TokenType::Colon);
      case ';':
        ++m_pos;
        return make(TokenType::Semicolon);
      case '+':
      case '.':
        if (would_start_number()) return consume_numeric();
        return consume_delim();
      case '-':
        if (would_start_number()) return consume_numeric();
        // Order matters in this case: a number first, then "-->", then names. Custom names such as
        // "--x" reach the last test and become idents.
        if (peek(1) == '-' && peek(2) == '>') {
          m_pos += 3;
          return make(TokenType::CDC);
        }
        if (would_start_ident()) return consume_ident_like();
        return consume_delim();
      case '<':
        if (peek(1) == '!' && peek(2) == '-' && peek(3) == '-') {
          m_pos += 4;
          return make(TokenType::CDO);
        }
        return consume_delim();
      case '@':
        // The test looks one past the "@", so "@media" is one token, while in "@ media" the "@" is
        // a delim.
        if (would_start_ident(1)) {
          ++m_pos;
          return make(TokenType::AtKeyword, consume_ident_sequence());
        }
        return consume_delim();
      case '\\':
        if (is_valid_escape()) return consume_ident_like();
        return consume_delim();
      default:
        return consume_delim();
    }
  }

  // A view into the caller's text, which must last until run() returns. The tokens hold their own
  // strings.
  std::string_view m_in;
  size_t m_pos = 0;
  bool m_url_string_next = false;  // the next string is url("...")'s
};

}  // namespace

// Expects the output of preprocess(): a raw CR or FF would come out as a delim, not as white
// space.
std::vector<Token> tokenize(std::string_view preprocessed) { return Tokenizer(preprocessed).run(); }

}  // namespace css
