// CSS Syntax Module Level 3, section 5.4, "Parser algorithms", over the
// flat token vector. Where the standard consumes a component value (and
// with it a whole nested block) we jump over the block with skip_block(),
// which keeps its own stack of expected closing tokens: nesting depth
// never turns into recursion.
#include "css/parser.h"

#include <optional>

namespace css {

namespace {

using Tokens = std::vector<Token>;

bool is_block_opener(const Token& t) {
  return t.is(TokenType::Function) || t.is(TokenType::OpenParen) || t.is(TokenType::OpenSquare) ||
         t.is(TokenType::OpenCurly);
}

TokenType closer_of(const Token& opener) {
  switch (opener.type) {
    case TokenType::OpenSquare:
      return TokenType::CloseSquare;
    case TokenType::OpenCurly:
      return TokenType::CloseCurly;
    default:
      return TokenType::CloseParen;
  }
}

}  // namespace

// An unclosed block closes at the end of the input.
size_t skip_block(const Tokens& tokens, size_t i, size_t end) {
  std::vector<TokenType> expected{closer_of(tokens[i])};
  for (++i; i < end; ++i) {
    const Token& t = tokens[i];
    if (is_block_opener(t)) {
      expected.push_back(closer_of(t));
    } else if (t.type == expected.back()) {
      expected.pop_back();
      if (expected.empty()) return i + 1;
    }
  }
  return end;
}

namespace {

// The index of the first token of `type` at block depth 0 in [i, end), or end.
size_t find_at_top_level(const Tokens& tokens, size_t i, size_t end, TokenType type) {
  while (i < end) {
    if (tokens[i].type == type) return i;
    if (is_block_opener(tokens[i]))
      i = skip_block(tokens, i, end);
    else
      ++i;
  }
  return end;
}

void trim_whitespace(const Tokens& tokens, size_t& begin, size_t& end) {
  while (begin < end && tokens[begin].is(TokenType::Whitespace)) ++begin;
  while (end > begin && tokens[end - 1].is(TokenType::Whitespace)) --end;
}

// Section 5.4.6, "consume a declaration", on the tokens of one
// declaration; false when it is not one.
bool consume_declaration(const Tokens& tokens, size_t begin, size_t end, Declaration& out) {
  out.name = to_ascii_lowercase(tokens[begin].value);
  size_t i = begin + 1;
  while (i < end && tokens[i].is(TokenType::Whitespace)) ++i;
  if (i == end || !tokens[i].is(TokenType::Colon)) return false;
  size_t value_begin = i + 1, value_end = end;
  trim_whitespace(tokens, value_begin, value_end);
  // "!important" at the end, with optional whitespace between its parts.
  if (value_end > value_begin && tokens[value_end - 1].is_ident("important")) {
    size_t bang = value_end - 1;
    while (bang > value_begin && tokens[bang - 1].is(TokenType::Whitespace)) --bang;
    if (bang > value_begin && tokens[bang - 1].is_delim('!')) {
      out.important = true;
      value_end = bang - 1;
      trim_whitespace(tokens, value_begin, value_end);
    }
  }
  out.value.assign(tokens.begin() + long(value_begin), tokens.begin() + long(value_end));
  return true;
}

// Section 5.4.5, "consume a list of declarations", on [begin, end).
std::vector<Declaration> consume_declaration_list(const Tokens& tokens, size_t begin, size_t end) {
  std::vector<Declaration> declarations;
  size_t i = begin;
  while (i < end) {
    const Token& t = tokens[i];
    if (t.is(TokenType::Whitespace) || t.is(TokenType::Semicolon)) {
      ++i;
      continue;
    }
    if (t.is(TokenType::AtKeyword)) {
      // No at-rule belongs in a declaration list: drop it with its block.
      size_t j = i + 1;
      while (j < end && !tokens[j].is(TokenType::Semicolon) && !tokens[j].is(TokenType::OpenCurly)) {
        j = is_block_opener(tokens[j]) ? skip_block(tokens, j, end) : j + 1;
      }
      i = j < end && tokens[j].is(TokenType::OpenCurly) ? skip_block(tokens, j, end) : j + 1;
      continue;
    }
    size_t semicolon = find_at_top_level(tokens, i, end, TokenType::Semicolon);
    Declaration declaration;
    if (t.is(TokenType::Ident) && consume_declaration(tokens, i, semicolon, declaration))
      declarations.push_back(std::move(declaration));
    i = semicolon + 1;
  }
  return declarations;
}

// A media feature in parentheses, tokens (begin, end) inside them: true or
// false for the features that do not depend on the view (a colour screen
// with a fine pointer and hover, light colour scheme, motion allowed);
// empty for the rest (width, height, resolution, ...), whose answer style
// cannot know.
std::optional<bool> evaluate_media_feature(const Tokens& tokens, size_t begin, size_t end) {
  trim_whitespace(tokens, begin, end);
  if (begin == end || !tokens[begin].is(TokenType::Ident)) return std::nullopt;
  std::string name = to_ascii_lowercase(tokens[begin].value);
  size_t i = begin + 1;
  while (i < end && tokens[i].is(TokenType::Whitespace)) ++i;
  if (i == end) {
    // A feature alone is true when its value would not be zero or none.
    if (name == "color" || name == "hover" || name == "pointer" || name == "any-hover" || name == "any-pointer")
      return true;
    if (name == "monochrome" || name == "grid") return false;
    return std::nullopt;
  }
  if (!tokens[i].is(TokenType::Colon)) return std::nullopt;
  size_t value_begin = i + 1, value_end = end;
  trim_whitespace(tokens, value_begin, value_end);
  if (value_end != value_begin + 1) return std::nullopt;
  const Token& value = tokens[value_begin];
  if (value.is(TokenType::Number) && value.is_integer) {
    // Eight bits per colour component, no monochrome bits.
    if (name == "color" || name == "min-color") return value.number <= 8;
    if (name == "max-color") return value.number >= 8;
    if (name == "monochrome" || name == "min-monochrome") return value.number <= 0;
    if (name == "max-monochrome") return value.number >= 0;
    return std::nullopt;
  }
  if (!value.is(TokenType::Ident)) return std::nullopt;
  std::string keyword = to_ascii_lowercase(value.value);
  if (name == "hover" || name == "any-hover") return keyword == "hover";
  if (name == "pointer" || name == "any-pointer") return keyword == "fine";
  if (name == "prefers-color-scheme") return keyword == "light";
  if (name == "prefers-reduced-motion") return keyword == "no-preference";
  return std::nullopt;
}

bool is_screen_media_query(const Tokens& tokens, size_t begin, size_t end) {
  trim_whitespace(tokens, begin, end);
  bool negated = false;
  std::string_view type;
  bool features_hold = true;
  bool well_formed = true;
  for (size_t i = begin; i < end;) {
    const Token& t = tokens[i];
    if (t.is(TokenType::Whitespace)) {
      ++i;
    } else if (t.is(TokenType::OpenParen)) {
      size_t close = skip_block(tokens, i, end);
      size_t inner_end = close > i + 1 && tokens[close - 1].is(TokenType::CloseParen) ? close - 1 : close;
      std::optional<bool> holds = evaluate_media_feature(tokens, i + 1, inner_end);
      if (!holds)
        well_formed = false;  // unknown: the whole query does not match
      else
        features_hold = features_hold && *holds;
      i = close;
    } else if (t.is(TokenType::Ident)) {
      if (t.is_ident("not") && type.empty())
        negated = true;
      else if (t.is_ident("only") && type.empty())
        ;
      else if (t.is_ident("and"))
        ;
      else if (type.empty())
        type = t.value;
      else
        well_formed = false;
      ++i;
    } else {
      well_formed = false;
      ++i;
    }
  }
  if (!well_formed) return false;
  bool screen = type.empty() || equals_ignoring_ascii_case(type, "screen") || equals_ignoring_ascii_case(type, "all");
  return (screen && features_hold) != negated;
}

bool media_tokens_match(const Tokens& tokens, size_t begin, size_t end) {
  trim_whitespace(tokens, begin, end);
  if (begin == end) return true;
  while (begin < end) {
    size_t comma = find_at_top_level(tokens, begin, end, TokenType::Comma);
    if (is_screen_media_query(tokens, begin, comma)) return true;
    begin = comma + 1;
  }
  return false;
}

// The URL of an @import prelude: a url token, a string, or url("...").
std::string import_url(const Tokens& tokens, size_t begin, size_t end, size_t& after) {
  trim_whitespace(tokens, begin, end);
  after = begin + 1;
  if (begin == end) return {};
  const Token& t = tokens[begin];
  if (t.is(TokenType::Url) || t.is(TokenType::String)) return t.value;
  if (t.is(TokenType::Function) && equals_ignoring_ascii_case(t.value, "url")) {
    size_t i = begin + 1;
    while (i < end && tokens[i].is(TokenType::Whitespace)) ++i;
    if (i < end && tokens[i].is(TokenType::String)) {
      after = skip_block(tokens, begin, end);
      return tokens[i].value;
    }
  }
  return {};
}

class SheetParser {
 public:
  SheetParser(std::string_view text, const Tokens& tokens) : m_text(text), m_tokens(tokens) {}

  // Section 5.4.1, "consume a list of rules", with honoured @media blocks
  // opened in place: their closing brace is taken here, counted by
  // m_open_media_blocks.
  StyleSheet run() {
    size_t end = m_tokens.size();
    size_t i = 0;
    while (i < end) {
      const Token& t = m_tokens[i];
      if (t.is(TokenType::Whitespace) || t.is(TokenType::CDO) || t.is(TokenType::CDC)) {
        ++i;
      } else if (t.is(TokenType::CloseCurly) && m_open_media_blocks > 0) {
        --m_open_media_blocks;
        ++i;
      } else if (t.is(TokenType::AtKeyword)) {
        i = consume_at_rule(i);
      } else {
        i = consume_qualified_rule(i);
        m_seen_rule = true;
      }
    }
    return std::move(m_sheet);
  }

 private:
  // Section 5.4.2.
  size_t consume_at_rule(size_t i) {
    size_t end = m_tokens.size();
    std::string name = to_ascii_lowercase(m_tokens[i].value);
    size_t prelude = i + 1;
    size_t j = prelude;
    while (j < end && !m_tokens[j].is(TokenType::Semicolon) && !m_tokens[j].is(TokenType::OpenCurly) &&
           !(m_tokens[j].is(TokenType::CloseCurly) && m_open_media_blocks > 0)) {
      j = is_block_opener(m_tokens[j]) ? skip_block(m_tokens, j, end) : j + 1;
    }
    bool has_block = j < end && m_tokens[j].is(TokenType::OpenCurly);
    if (name == "media" && has_block) {
      m_seen_rule = true;
      if (media_tokens_match(m_tokens, prelude, j)) {
        ++m_open_media_blocks;
        return j + 1;
      }
      return skip_block(m_tokens, j, end);
    }
    if (name == "import" && !has_block && !m_seen_rule) {
      size_t after = 0;
      std::string url = import_url(m_tokens, prelude, j, after);
      if (!url.empty() && media_tokens_match(m_tokens, after, j)) m_sheet.imports.push_back(std::move(url));
      return j + 1;
    }
    if (name != "charset") m_seen_rule = true;
    if (has_block) return skip_block(m_tokens, j, end);
    // A "}" that closes an enclosing @media block ends the at-rule but
    // stays for the caller.
    return j < end && m_tokens[j].is(TokenType::Semicolon) ? j + 1 : j;
  }

  // Section 5.4.3.
  size_t consume_qualified_rule(size_t i) {
    size_t end = m_tokens.size();
    size_t j = i;
    while (j < end && !m_tokens[j].is(TokenType::OpenCurly) &&
           !(m_tokens[j].is(TokenType::CloseCurly) && m_open_media_blocks > 0)) {
      j = is_block_opener(m_tokens[j]) ? skip_block(m_tokens, j, end) : j + 1;
    }
    if (j == end || !m_tokens[j].is(TokenType::OpenCurly))
      return j;  // no block: the rule is dropped; a "}" closing @media stays for the caller
    size_t block_end = skip_block(m_tokens, j, end);
    size_t contents_end = block_end;
    if (contents_end > j + 1 && m_tokens[contents_end - 1].is(TokenType::CloseCurly)) --contents_end;
    size_t prelude_begin = i, prelude_end = j;
    trim_whitespace(m_tokens, prelude_begin, prelude_end);
    StyleRule rule;
    if (prelude_begin < prelude_end) {
      uint32_t from = m_tokens[prelude_begin].offset, to = m_tokens[prelude_end - 1].end;
      rule.selector_text = std::string(m_text.substr(from, to - from));
    }
    rule.declarations = consume_declaration_list(m_tokens, j + 1, contents_end);
    m_sheet.rules.push_back(std::move(rule));
    return block_end;
  }

  std::string_view m_text;
  const Tokens& m_tokens;
  StyleSheet m_sheet;
  int m_open_media_blocks = 0;
  bool m_seen_rule = false;  // @import is only valid before every other rule
};

}  // namespace

StyleSheet parse_style_sheet(std::string_view text) {
  std::string input = preprocess(text);
  Tokens tokens = tokenize(input);
  return SheetParser(input, tokens).run();
}

std::vector<Declaration> parse_declaration_list(std::string_view text) {
  std::string input = preprocess(text);
  Tokens tokens = tokenize(input);
  return consume_declaration_list(tokens, 0, tokens.size());
}

bool media_list_matches(std::string_view media_list) {
  std::string input = preprocess(media_list);
  Tokens tokens = tokenize(input);
  return media_tokens_match(tokens, 0, tokens.size());
}

}  // namespace css
