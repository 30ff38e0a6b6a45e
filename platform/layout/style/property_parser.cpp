// A declaration's value is cut into component values; a longhand's
// grammar reads them, or a shorthand's expands them into its longhands.
#include "style/property_parser.h"

#include <cctype>
#include <sstream>

#include "document/page_problems.h"
#include "style/extensions.h"
#include "style/longhand_parser.h"
#include "style/shorthand_parser.h"

namespace style {

namespace {

// The keyword must be the whole value: with a second component beside it the result is empty, and
// the property's own grammar judges the value.
std::optional<Value::Type> global_keyword(const Components& cs) {
  if (cs.size() != 1) return std::nullopt;
  if (cs[0].is_ident("inherit")) return Value::Type::Inherit;
  if (cs[0].is_ident("initial")) return Value::Type::Initial;
  if (cs[0].is_ident("unset")) return Value::Type::Unset;
  return std::nullopt;
}

Value global_value(Value::Type type) {
  Value v;
  v.type = type;
  return v;
}

std::string file_path_of_url(std::string_view url) {
  if (url.size() >= 7 && css::equals_ignoring_ascii_case(url.substr(0, 7), "file://")) url.remove_prefix(7);
  // The cut comes before decoding, so an escaped "%23" ends up as a "#" in the file name and does
  // not start a fragment. With neither mark present, find_first_of gives npos and substr keeps
  // everything.
  url = url.substr(0, url.find_first_of("?#"));
  std::string path;
  for (size_t i = 0; i < url.size(); ++i) {
    // Both hex digits must be there; otherwise the "%" is kept as written, as in "50%" or "%zz".
    // For "%20" the sum is 2 * 16 + 0 = 32, a space.
    if (url[i] == '%' && i + 2 < url.size() && css::hex_digit(url[i + 1]) >= 0 && css::hex_digit(url[i + 2]) >= 0) {
      path += char(css::hex_digit(url[i + 1]) * 16 + css::hex_digit(url[i + 2]));
      i += 2;
    } else {
      // Only a backslash written as such becomes "/"; one decoded from "%5C" has already been
      // added unchanged above.
      path += url[i] == '\\' ? '/' : url[i];
    }
  }
  return path;
}

}  // namespace

// A URL names a local file as a browser reads a file: URL: a query or
// fragment is no part of the path, %XX escapes are decoded, and "\" is a
// path separator (the URL Standard's rule for special schemes), which
// pages written on Windows rely on.
std::string resolve_url(std::string_view url, std::string_view base_folder) {
  std::string path = file_path_of_url(url);
  bool has_scheme = false;
  for (size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (c == ':') {
      has_scheme = i > 1;  // "C:" is a drive, not a scheme
      break;
    }
    // A character that no scheme can contain ends the search, so the colon in "img/a:b.png"
    // belongs to a relative path.
    if (!std::isalnum((unsigned char)c) && c != '+' && c != '-' && c != '.') break;
  }
  // A drive ("C:/img") starts at the game's folder, which GetHostFileNameA
  // finds when the file is opened.
  bool has_drive = path.size() >= 2 && std::isalpha((unsigned char)path[0]) && path[1] == ':';
  if (has_scheme || has_drive || path.starts_with("/") || base_folder.empty()) return path;
  std::string resolved(base_folder);
  if (!resolved.ends_with('/')) resolved += '/';
  resolved += path;
  return resolved;
}

// Results gather in a local list and reach `out` only at the end, which is what keeps `out`
// untouched when a value is rejected.
bool parse_declaration(const css::Declaration& declaration, const ParserContext& context, DeclarationBlock& out) {
  // The flex parser is asked first. An empty optional passes the declaration on to the code below,
  // while true or false is the final answer.
  if (std::optional<bool> flex = parse_flex_declaration(declaration, context, out)) return *flex;
  Components cs = split_components(declaration.value);
  Longhands longhands;
  std::optional<PropertyId> longhand = longhand_by_name(declaration.name);
  if (auto global = global_keyword(cs)) {
    // On a shorthand, a global keyword goes to each of its longhands alike, without running the
    // shorthand's grammar.
    std::vector<PropertyId> ids = longhand ? std::vector<PropertyId>{*longhand} : shorthand_longhands(declaration.name);
    for (PropertyId id : ids) longhands.push_back({id, global_value(*global)});
  } else if (longhand) {
    if (auto v = parse_longhand(*longhand, cs, context)) longhands.push_back({*longhand, std::move(*v)});
  } else if (!expand_shorthand(declaration.name, cs, quirks_context_for_shorthand(declaration.name, context),
                               longhands)) {
    // An expansion may fail after adding some longhands; clearing them drops the declaration
    // whole.
    longhands.clear();
  }
  if (longhands.empty()) return false;
  // Each longhand carries the declaration's own importance, so an important shorthand yields
  // important longhands.
  for (auto& [id, value] : longhands) out.push_back({id, declaration.important, std::move(value)});
  return true;
}

// The value as written, near enough for an author to find it.
static std::string value_text(const std::vector<css::Token>& tokens) {
  std::ostringstream out;
  for (const css::Token& t : tokens) {
    switch (t.type) {
      case css::TokenType::Function:
        // Just the opening parenthesis: the closing one is a token of its own in this flat list
        // and is written by the CloseParen case.
        out << t.value << '(';
        break;
      case css::TokenType::AtKeyword:
        out << '@' << t.value;
        break;
      case css::TokenType::Hash:
        out << '#' << t.value;
        break;
      case css::TokenType::String:
      case css::TokenType::BadString:
        out << '"' << t.value << '"';
        break;
      case css::TokenType::Url:
      case css::TokenType::BadUrl:
        out << "url(" << t.value << ')';
        break;
      case css::TokenType::Number:
        out << t.number;
        break;
      case css::TokenType::Percentage:
        out << t.number << '%';
        break;
      case css::TokenType::Dimension:
        // The unit is in the token's text, so 12 and "px" are written as "12px".
        out << t.number << t.value;
        break;
      case css::TokenType::Whitespace:
        out << ' ';
        break;
      case css::TokenType::CDO:
        out << "<!--";
        break;
      case css::TokenType::CDC:
        out << "-->";
        break;
      case css::TokenType::Colon:
        out << ':';
        break;
      case css::TokenType::Semicolon:
        out << ';';
        break;
      case css::TokenType::Comma:
        out << ',';
        break;
      case css::TokenType::OpenSquare:
        out << '[';
        break;
      case css::TokenType::CloseSquare:
        out << ']';
        break;
      case css::TokenType::OpenParen:
        out << '(';
        break;
      case css::TokenType::CloseParen:
        out << ')';
        break;
      case css::TokenType::OpenCurly:
        out << '{';
        break;
      case css::TokenType::CloseCurly:
        out << '}';
        break;
      case css::TokenType::Ident:
      case css::TokenType::Delim:
        out << t.value;
        break;
    }
  }
  return out.str();
}

static void report_unsupported(const css::Declaration& d) {
  // A name known as a longhand or shorthand puts the blame on the value; otherwise the property
  // itself is reported and its value left out.
  if (longhand_by_name(d.name) || !shorthand_longhands(d.name).empty())
    dom::report_page_problem("the CSS value \"" + d.name + ": " + value_text(d.value) + "\" is not supported");
  else
    dom::report_page_problem("the CSS property \"" + d.name + "\" is not supported");
}

DeclarationBlock parse_declarations(const std::vector<css::Declaration>& declarations, const ParserContext& context) {
  DeclarationBlock block;
  for (const css::Declaration& d : declarations) {
    // A rejected declaration is reported and the loop goes on. Accepted ones stay in source order,
    // and repeats of a property are all kept here.
    if (!parse_declaration(d, context, block)) report_unsupported(d);
  }
  return block;
}

}  // namespace style
