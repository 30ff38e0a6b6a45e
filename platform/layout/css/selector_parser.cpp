// The selector parser: a recursive-descent reader over the selector's text,
// with CSS Syntax's rules for identifiers, strings and escapes. The first
// error stops it and is reported with its position.
#include <algorithm>
#include <climits>

#include "css/selector.h"
#include "document/decode.h"

namespace css {

// :not(:is(:not(...))) nests the parser; past this depth the text is refused.
static constexpr int kMaxNesting = 32;

// Packs the three counts into ten bits each so that one integer comparison orders them: ids first,
// then classes, then types. With ids 1, classes 2 and types 3 the result is 1048576 + 2048 + 3 =
// 1050627. Without the clamp, 1024 classes would carry into the ids field and equal one id.
uint32_t Specificity::packed() const {
  auto clamp = [](uint32_t v) { return std::min<uint32_t>(v, 1023); };
  return clamp(ids) << 20 | clamp(classes) << 10 | clamp(types);
}

static char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

static std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower_ascii(c);
  return out;
}

namespace {

// Thrown by fail() from any depth of the descent and caught in parse_selector_list. It carries
// m_pos as it was at the throw, so code that wants the error to point at the start of a construct
// moves m_pos back first.
struct ParseFailure {
  SelectorError error;
};

// One cursor, m_pos, runs over the whole text, and nested lists such as the arguments of :not()
// are read by the same object. Each reader leaves the cursor just past what it consumed, and its
// caller checks what follows.
class SelectorParser {
 public:
  explicit SelectorParser(std::string_view text) : m_text(text) {}

  std::vector<Selector> parse_list(int nesting);

  bool at_end() const { return m_pos >= m_text.size(); }
  [[noreturn]] void fail(std::string message) const { throw ParseFailure{{m_pos, std::move(message)}}; }

 private:
  Selector parse_complex(int nesting);
  bool parse_compound(CompoundSelector& compound, Selector& selector, int nesting);
  SimpleSelector parse_attribute();
  void parse_pseudo(CompoundSelector& compound, Selector& selector, int nesting);
  NthPattern parse_nth();

  // Gives '\0' past the end, and also for a NUL byte in the text. Callers that must tell the two
  // apart ask at_end() as well.
  char peek(size_t ahead = 0) const { return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : '\0'; }
  bool skip_whitespace();
  void expect(char c, const char* message);

  bool starts_identifier(size_t at) const;
  bool is_valid_escape(size_t at) const;
  std::string read_identifier();
  std::string read_escape();
  std::string read_string();

  // A view, not a copy: the text must outlive the parser.
  std::string_view m_text;
  size_t m_pos = 0;
};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// The cast matters where char is signed: a byte of a multi-byte UTF-8 character would otherwise be
// negative and fail the comparison. Such characters pass into names byte by byte.
bool is_name_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || uint8_t(c) >= 0x80;
}
bool is_name_char(char c) { return is_name_start(c) || is_digit(c) || c == '-'; }

bool SelectorParser::skip_whitespace() {
  size_t start = m_pos;
  while (!at_end() && is_space(peek())) ++m_pos;
  return m_pos > start;
}

// Blanks before the wanted character are allowed. On failure m_pos stays on the character found
// instead, which is the position reported.
void SelectorParser::expect(char c, const char* message) {
  skip_whitespace();
  if (peek() != c || at_end()) fail(message);
  ++m_pos;
}

// `at` is an index into the text, not an offset from m_pos as in peek(). A backslash before a
// newline is no escape; read_string treats that pair itself, as a line continuation.
bool SelectorParser::is_valid_escape(size_t at) const {
  // A backslash at the very end is an escape too: it gives U+FFFD.
  return at < m_text.size() && m_text[at] == '\\' && (at + 1 == m_text.size() || m_text[at + 1] != '\n');
}

// CSS Syntax 4.3.9: would the text at `at` start an identifier?
bool SelectorParser::starts_identifier(size_t at) const {
  if (at >= m_text.size()) return false;
  char c = m_text[at];
  // A hyphen needs support from what follows: "-a", "--x" and a hyphen before an escape start a
  // name, while "-1" and a lone "-" do not.
  if (c == '-') {
    char next = at + 1 < m_text.size() ? m_text[at + 1] : '\0';
    return is_name_start(next) || next == '-' || is_valid_escape(at + 1);
  }
  return is_name_start(c) || is_valid_escape(at);
}

// After the backslash: up to six hex digits and one white space, or any
// other character as itself.
std::string SelectorParser::read_escape() {
  std::string out;
  if (is_hex(peek())) {
    char32_t code = 0;
    // Six digits give at most 0xFFFFFF, so the sum cannot overflow before the range check below.
    // In "\31 23" the loop stops at the space with 0x31, the character "1"; the space is then
    // dropped and the caller goes on with "23", which makes "123".
    for (int i = 0; i < 6 && is_hex(peek()); ++i) {
      char h = peek();
      code = code * 16 + char32_t(is_digit(h) ? h - '0' : lower_ascii(h) - 'a' + 10);
      ++m_pos;
    }
    // Just one blank belongs to the escape. A second one stays in the text, where it can act as a
    // descendant combinator.
    if (is_space(peek())) ++m_pos;
    // Zero, surrogates and values beyond Unicode have no valid UTF-8 form, so U+FFFD takes their
    // place.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    dom::append_utf8(out, code);
  } else if (at_end()) {
    dom::append_utf8(out, 0xFFFD);
  } else {
    // Takes a single byte. If it leads a multi-byte character, the remaining bytes are picked up
    // by the caller's loop as ordinary name or string bytes.
    out += peek();
    ++m_pos;
  }
  return out;
}

// The check at the start applies the stricter rule for the first characters; after it, digits and
// hyphens are accepted too. The result is unescaped and not empty, so callers compare names after
// escapes are resolved.
std::string SelectorParser::read_identifier() {
  if (!starts_identifier(m_pos)) fail("expected a name");
  std::string out;
  while (!at_end()) {
    if (is_valid_escape(m_pos)) {
      ++m_pos;
      out += read_escape();
    } else if (is_name_char(peek())) {
      out += peek();
      ++m_pos;
    } else {
      break;
    }
  }
  return out;
}

// Expects m_pos on the opening quote, whose kind decides which quote ends the string; the other
// kind is plain content. The returned text has neither quotes nor escapes.
std::string SelectorParser::read_string() {
  char quote = peek();
  ++m_pos;
  std::string out;
  while (true) {
    if (at_end()) fail("unterminated string");
    char c = peek();
    if (c == quote) {
      ++m_pos;
      return out;
    }
    if (c == '\n') fail("newline in string");
    if (c == '\\') {
      ++m_pos;
      // Must come before read_escape(), which would add the newline to the value as an escaped
      // character.
      if (peek() == '\n') {
        ++m_pos;  // an escaped newline continues the string
        continue;
      }
      out += read_escape();
      continue;
    }
    out += c;
    ++m_pos;
  }
}

std::vector<Selector> SelectorParser::parse_list(int nesting) {
  // The outer list has nesting 0 and each :not(), :is() or :where() adds one, so level 32 is still
  // read and level 33 fails. This bounds the recursion, and with it the stack, whatever the input.
  if (nesting > kMaxNesting) fail("selector nested too deeply");
  std::vector<Selector> list;
  while (true) {
    skip_whitespace();
    // parse_complex fails when no selector is there, so an empty list, a doubled comma or a
    // trailing comma is an error rather than an empty entry.
    list.push_back(parse_complex(nesting));
    skip_whitespace();
    // Stops at whatever is not a comma without judging it. For a nested list parse_pseudo then
    // demands ")", and for the outer one parse_selector_list demands the end of the text.
    if (peek() != ',' || at_end()) return list;
    ++m_pos;
  }
}

Selector SelectorParser::parse_complex(int nesting) {
  Selector selector;
  CompoundSelector first;
  if (!parse_compound(first, selector, nesting)) fail("expected a selector");
  selector.compounds.push_back(std::move(first));
  while (true) {
    // The blank is remembered because it may itself be the combinator. In "a > b c" the ">" is
    // found after a blank and wins; before "c" there is only the blank, and next.combinator keeps
    // its default.
    bool had_space = skip_whitespace();
    char c = peek();
    // Tested before the blank is taken as a combinator, so that the trailing blank in "a , b" or
    // ":not(a )" does not call for another compound.
    if (at_end() || c == ',' || c == ')') return selector;
    if (selector.pseudo_element != PseudoElement::None) fail("nothing may follow a pseudo-element");
    CompoundSelector next;
    // The combinator is stored in the compound on its right, saying how that one relates to the
    // compound before it. The first compound keeps the default.
    if (c == '>' || c == '+' || c == '~') {
      next.combinator = c == '>'   ? Combinator::Child
                        : c == '+' ? Combinator::NextSibling
                                   : Combinator::SubsequentSibling;
      ++m_pos;
      skip_whitespace();
    } else if (!had_space) {
      // Reached when a compound ended at a character it cannot use and no blank came between, as
      // in "a!b".
      fail("unexpected character");
    }
    if (!parse_compound(next, selector, nesting)) fail("expected a selector after the combinator");
    selector.compounds.push_back(std::move(next));
  }
}

// False when no simple selector starts here.
bool SelectorParser::parse_compound(CompoundSelector& compound, Selector& selector, int nesting) {
  auto& simple = compound.simple_selectors;
  if (peek() == '*' && !at_end()) {
    ++m_pos;
    // "*" adds a default SimpleSelector, which makes the compound non-empty, and leaves the
    // specificity as it is.
    simple.push_back({});
  } else if (starts_identifier(m_pos)) {
    SimpleSelector type;
    type.kind = SimpleSelector::Kind::Type;
    type.name = lower_ascii(read_identifier());
    selector.specificity.types++;
    simple.push_back(std::move(type));
  }
  // Tested after the optional type name, so "svg|a", "*|a" and "|a" all end here with a clear
  // message.
  if (peek() == '|' && !at_end()) fail("namespaces are not supported");
  while (!at_end()) {
    char c = peek();
    // A ":" is not stopped here: parse_pseudo refuses a second pseudo-element, and adds a
    // pseudo-class to this same compound.
    if (selector.pseudo_element != PseudoElement::None && (c == '#' || c == '.' || c == '['))
      fail("nothing may follow a pseudo-element");
    if (c == '#') {
      ++m_pos;
      SimpleSelector id;
      id.kind = SimpleSelector::Kind::Id;
      if (!(is_name_char(peek()) || is_valid_escape(m_pos)) || at_end()) fail("expected an id after #");
      // An id may start with a digit (#1 is a hash token), unlike a name.
      while (!at_end() && (is_name_char(peek()) || is_valid_escape(m_pos))) {
        if (peek() == '\\') {
          ++m_pos;
          id.name += read_escape();
        } else {
          id.name += peek();
          ++m_pos;
        }
      }
      selector.specificity.ids++;
      simple.push_back(std::move(id));
    } else if (c == '.') {
      ++m_pos;
      SimpleSelector cls;
      cls.kind = SimpleSelector::Kind::Class;
      cls.name = read_identifier();
      selector.specificity.classes++;
      simple.push_back(std::move(cls));
    } else if (c == '[') {
      ++m_pos;
      simple.push_back(parse_attribute());
      selector.specificity.classes++;
    } else if (c == ':') {
      parse_pseudo(compound, selector, nesting);
    } else {
      break;
    }
  }
  // "::before" alone leaves the simple selectors empty and still counts as a compound. The test is
  // sound because parse_complex does not start another compound once a pseudo-element is set, so
  // this call must have set it.
  return !simple.empty() || selector.pseudo_element != PseudoElement::None;
}

// HTML compares the values of these attributes ignoring ASCII case, in
// selectors too (HTML Standard, "case-sensitivity of selectors").
bool has_case_insensitive_value(std::string_view name) {
  // The names are in lower case and matched exactly; parse_attribute lower-cases the name before
  // asking.
  static constexpr std::string_view kNames[] = {
      "accept",     "accept-charset", "align",     "alink",    "axis",     "bgcolor", "charset",
      "checked",    "clear",          "codetype",  "color",    "compact",  "declare", "defer",
      "dir",        "direction",      "disabled",  "enctype",  "face",     "frame",   "hreflang",
      "http-equiv", "lang",           "language",  "link",     "media",    "method",  "multiple",
      "nohref",     "noresize",       "noshade",   "nowrap",   "readonly", "rel",     "rev",
      "rules",      "scope",          "scrolling", "selected", "shape",    "target",  "text",
      "type",       "valign",         "valuetype", "vlink"};
  for (std::string_view n : kNames)
    if (name == n) return true;
  return false;
}

// Starts just after "[" and consumes through "]". The caller adds the specificity.
SimpleSelector SelectorParser::parse_attribute() {
  SimpleSelector attribute;
  attribute.kind = SimpleSelector::Kind::Attribute;
  skip_whitespace();
  attribute.name = lower_ascii(read_identifier());
  // A default taken from the name, which an explicit flag further down overrides: [type="A" s]
  // compares with case although "type" is in the list.
  attribute.ignore_case = has_case_insensitive_value(attribute.name);
  skip_whitespace();
  char c = peek();
  if (c == ']' && !at_end()) {
    ++m_pos;
    return attribute;
  }
  switch (c) {
    case '=':
      attribute.attribute_match = AttributeMatch::Equals;
      break;
    case '~':
      attribute.attribute_match = AttributeMatch::Includes;
      break;
    case '|':
      attribute.attribute_match = AttributeMatch::DashMatch;
      break;
    case '^':
      attribute.attribute_match = AttributeMatch::Prefix;
      break;
    case '$':
      attribute.attribute_match = AttributeMatch::Suffix;
      break;
    case '*':
      attribute.attribute_match = AttributeMatch::Substring;
      break;
    default:
      fail("expected an attribute operator or ]");
  }
  ++m_pos;
  // "=" is complete after one character; the other operators are two characters long and need
  // their "=" directly behind, so "~ =" fails.
  if (c != '=') {
    if (peek() != '=' || at_end()) fail("expected = in the attribute operator");
    ++m_pos;
  }
  skip_whitespace();
  // Without quotes the value must be a name, so [a=1] fails and [a="1"] is accepted.
  if (peek() == '"' || peek() == '\'')
    attribute.value = read_string();
  else
    attribute.value = read_identifier();
  skip_whitespace();
  // After a quoted value the flag needs no blank: [a="b"i] works. In [a=bi] the value has already
  // taken the "i" with it.
  if (starts_identifier(m_pos)) {
    size_t flag_start = m_pos;
    std::string flag = lower_ascii(read_identifier());
    if (flag == "i" || flag == "s") {
      attribute.ignore_case = flag == "i";
    } else {
      // Back to the flag's first character, so that the error points at it and not behind it.
      m_pos = flag_start;
      fail("unknown attribute flag");
    }
  }
  expect(']', "expected ]");
  return attribute;
}

struct PseudoClassName {
  const char* name;
  PseudoClass pseudo_class;
};

// Searched only when no "(" follows the name, so ":not" without arguments is unknown, just as
// ":hover(" is. Names must be in lower case here to match.
constexpr PseudoClassName kPlainPseudoClasses[] = {
    {"first-child", PseudoClass::FirstChild},
    {"last-child", PseudoClass::LastChild},
    {"only-child", PseudoClass::OnlyChild},
    {"first-of-type", PseudoClass::FirstOfType},
    {"last-of-type", PseudoClass::LastOfType},
    {"only-of-type", PseudoClass::OnlyOfType},
    {"empty", PseudoClass::Empty},
    {"root", PseudoClass::Root},
    {"link", PseudoClass::Link},
    {"any-link", PseudoClass::AnyLink},
    {"visited", PseudoClass::Visited},
    {"checked", PseudoClass::Checked},
    {"disabled", PseudoClass::Disabled},
    {"enabled", PseudoClass::Enabled},
    {"focus", PseudoClass::Focus},
    {"hover", PseudoClass::Hover},
    {"active", PseudoClass::Active},
};

// An entry added here is read as an+b unless parse_pseudo's switch gives it a case of its own.
// "matches" is a second spelling of "is".
constexpr PseudoClassName kFunctionalPseudoClasses[] = {
    {"not", PseudoClass::Not},
    {"is", PseudoClass::Is},
    {"matches", PseudoClass::Is},
    {"where", PseudoClass::Where},
    {"nth-child", PseudoClass::NthChild},
    {"nth-last-child", PseudoClass::NthLastChild},
    {"nth-of-type", PseudoClass::NthOfType},
    {"nth-last-of-type", PseudoClass::NthLastOfType},
};

std::optional<PseudoElement> pseudo_element_named(const std::string& name) {
  if (name == "before") return PseudoElement::Before;
  if (name == "after") return PseudoElement::After;
  if (name == "first-line") return PseudoElement::FirstLine;
  if (name == "first-letter") return PseudoElement::FirstLetter;
  return std::nullopt;
}

// Starts on the colon and keeps its position for the unknown-name errors. Pseudo-elements are
// looked up first, because ":before" and "::before" mean the same; what is left with two colons is
// then an error, and one colon leads to the table for plain or functional names.
void SelectorParser::parse_pseudo(CompoundSelector& compound, Selector& selector, int nesting) {
  size_t start = m_pos;
  ++m_pos;  // ':'
  bool is_element_syntax = peek() == ':' && !at_end();
  if (is_element_syntax) ++m_pos;
  std::string name = lower_ascii(read_identifier());
  // The parenthesis must touch the name: in ":not (a)" the name is looked up as a plain
  // pseudo-class and fails.
  bool is_function = peek() == '(' && !at_end();

  // The four CSS 2 pseudo-elements may be written with one colon.
  if (!is_function) {
    if (auto pseudo = pseudo_element_named(name)) {
      if (selector.pseudo_element != PseudoElement::None) fail("a second pseudo-element");
      selector.pseudo_element = *pseudo;
      selector.specificity.types++;
      return;
    }
  }
  if (is_element_syntax) {
    m_pos = start;
    fail("unknown pseudo-element");
  }

  SimpleSelector simple;
  simple.kind = SimpleSelector::Kind::PseudoClass;
  if (!is_function) {
    auto it = std::find_if(std::begin(kPlainPseudoClasses), std::end(kPlainPseudoClasses),
                           [&](const PseudoClassName& p) { return name == p.name; });
    if (it == std::end(kPlainPseudoClasses)) {
      m_pos = start;
      fail("unknown pseudo-class");
    }
    simple.pseudo_class = it->pseudo_class;
    selector.specificity.classes++;
    compound.simple_selectors.push_back(std::move(simple));
    return;
  }

  auto it = std::find_if(std::begin(kFunctionalPseudoClasses), std::end(kFunctionalPseudoClasses),
                         [&](const PseudoClassName& p) { return name == p.name; });
  if (it == std::end(kFunctionalPseudoClasses)) {
    m_pos = start;
    fail("unknown pseudo-class");
  }
  ++m_pos;  // '('
  simple.pseudo_class = it->pseudo_class;
  switch (simple.pseudo_class) {
    case PseudoClass::Not:
    case PseudoClass::Is:
    case PseudoClass::Where: {
      // Each argument comes back as a Selector with a specificity of its own, so nothing is
      // counted on the outer selector until the choice below.
      simple.arguments = parse_list(nesting + 1);
      for (const Selector& argument : simple.arguments)
        if (argument.pseudo_element != PseudoElement::None) fail("a pseudo-element inside a pseudo-class");
      // :where() adds nothing; :not() and :is() add their most specific argument.
      if (simple.pseudo_class != PseudoClass::Where) {
        // In "a:is(#x, .y.z)" the arguments count (1,0,0) and (0,2,0). The first is the greater
        // and is added to the type "a", giving (1,0,1); the arguments are not summed.
        Specificity most;
        for (const Selector& argument : simple.arguments) most = std::max(most, argument.specificity);
        selector.specificity.ids += most.ids;
        selector.specificity.classes += most.classes;
        selector.specificity.types += most.types;
      }
      break;
    }
    default:
      // The remaining functional names are the nth ones. The formula counts as one class, whatever
      // its numbers.
      simple.nth = parse_nth();
      selector.specificity.classes++;
      break;
  }
  expect(')', "expected )");
  compound.simple_selectors.push_back(std::move(simple));
}

// CSS Syntax 6, the an+b microsyntax: odd, even, b, an, an+b, with the
// signs and spaces it allows.
NthPattern SelectorParser::parse_nth() {
  skip_whitespace();
  // Digits past the limit are still consumed, but the value stays at INT_MAX. The cap after every
  // digit keeps the next multiplication well inside long long, and makes negating the result safe.
  auto read_integer = [&](int& out) {
    if (!is_digit(peek()) || at_end()) fail("expected a number");
    long long v = 0;
    while (!at_end() && is_digit(peek())) {
      v = std::min<long long>(v * 10 + (peek() - '0'), INT_MAX);
      ++m_pos;
    }
    out = int(v);
  };
  NthPattern nth;
  // "n" and "n-1" are names too, so the word is read whole and m_pos goes back if it is neither
  // odd nor even. For "n-1" the code below then finds a = 1 and b = -1. "-n" skips the attempt.
  if (starts_identifier(m_pos) && !(peek() == '-' && (lower_ascii(peek(1)) == 'n'))) {
    size_t start = m_pos;
    std::string word = lower_ascii(read_identifier());
    if (word == "odd") return {2, 1};
    if (word == "even") return {2, 0};
    m_pos = start;
  }
  int sign = 1;
  if (peek() == '+' || peek() == '-') {
    sign = peek() == '-' ? -1 : 1;
    ++m_pos;
  }
  // Stands in for the number left out in "n" and "-n", which mean 1n and -1n.
  int number = 1;
  bool has_number = is_digit(peek()) && !at_end();
  if (has_number) read_integer(number);
  // No "n" means the number was b alone: "5" sets b to 5 and leaves a at its default. A sign with
  // no number behind it fails.
  if (lower_ascii(peek()) != 'n' || at_end()) {
    if (!has_number) fail("expected an+b");
    nth.b = sign * number;
    return nth;
  }
  ++m_pos;  // 'n'
  nth.a = sign * number;
  skip_whitespace();
  // b needs a sign. In "2n 1" the parse ends before the "1", and the expect(')') in parse_pseudo
  // refuses it.
  if ((peek() == '+' || peek() == '-') && !at_end()) {
    int b_sign = peek() == '-' ? -1 : 1;
    ++m_pos;
    skip_whitespace();
    int b;
    read_integer(b);
    nth.b = b_sign * b;
  }
  return nth;
}

}  // namespace

bool NthPattern::matches(uint32_t position) const {
  // Widened first, because an unsigned position minus a larger b would wrap. With a = -1 and b =
  // 3, position 2 gives diff -1 and quotient 1, a match; position 4 gives diff 1 and quotient -1,
  // no match.
  long long diff = (long long)position - b;
  // Also keeps the division below from dividing by zero.
  if (a == 0) return diff == 0;
  // position = a*n + b with n >= 0.
  return diff % a == 0 && diff / a >= 0;
}

SelectorList parse_selector_list(std::string_view text) {
  SelectorList result;
  SelectorParser parser(text);
  try {
    result.selectors = parser.parse_list(0);
    // parse_list stops quietly at a ")" that nothing opened, as in "a)"; this turns it into an
    // error.
    if (!parser.at_end()) parser.fail("unexpected character");
  } catch (const ParseFailure& failure) {
    // One bad selector voids the whole list. The clear is needed because the list is already
    // stored when the check for leftover text fails.
    result.selectors.clear();
    result.error = failure.error;
  }
  return result;
}

}  // namespace css
