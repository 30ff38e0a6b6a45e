// The CSS tokenizer of CSS Syntax Module Level 3, section 4.
//
// Tokens come out flat, in one vector: a function token or an opening
// bracket is followed by its contents and, unless the input ended first,
// by the matching closing token. Keeping blocks flat (instead of a tree
// of component values) lets the parser skip or walk blocks of any depth
// with a counter, so a style sheet of ten thousand nested brackets costs
// no recursion.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace css {

enum class TokenType : uint8_t {
  Ident,
  Function,   // value: the name; the "(" is implied
  AtKeyword,  // value: the name without "@"
  Hash,       // value: the name without "#"
  String,     // value: the string's contents
  BadString,
  Url,  // value: the URL, for url(...) written without quotes
  BadUrl,
  Delim,  // value: the one code point, UTF-8
  Number,
  Percentage,  // number: 50 for 50%
  Dimension,   // number and unit (value)
  Whitespace,
  CDO,  // <!--
  CDC,  // -->
  Colon,
  Semicolon,
  Comma,
  OpenSquare,
  CloseSquare,
  OpenParen,
  CloseParen,
  OpenCurly,
  CloseCurly,
};

struct Token {
  TokenType type = TokenType::Delim;
  bool is_integer = false;  // a number written without "." or exponent
  bool is_id = false;       // a hash that would be a valid identifier
  double number = 0;
  std::string value;
  uint32_t offset = 0;  // where the token starts in the preprocessed input
  uint32_t end = 0;     // one past where it ends

  bool is(TokenType t) const { return type == t; }
  bool is_delim(char c) const { return type == TokenType::Delim && value.size() == 1 && value[0] == c; }
  // An ident token whose value is `name`, ASCII case-insensitively.
  bool is_ident(std::string_view name) const;
};

// The input stream after section 3.3, preprocessing: CR LF, CR and FF
// become LF, NUL becomes U+FFFD. Token offsets refer to this text.
std::string preprocess(std::string_view input);

// Tokenizes preprocessed input. Never fails: bad input gives bad-string,
// bad-url and delim tokens, as the standard says.
std::vector<Token> tokenize(std::string_view preprocessed);

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);
std::string to_ascii_lowercase(std::string_view s);
// The value of a hexadecimal digit; -1 for any other character.
int hex_digit(char c);

}  // namespace css
