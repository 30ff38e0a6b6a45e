// Parsing of declarations into specified values of longhands.
//
// A value that does not suit its property is dropped whole, as browsers
// drop it (CSS 2.1 section 4.2, "rules for handling parsing errors"), so
// that an earlier declaration of the same property stays in force.
// Shorthands expand into all their longhands; the ones a shorthand does
// not mention are set to their initial values.
#pragma once

#include <string>
#include <vector>

#include "css/parser.h"
#include "style/value.h"

namespace style {

enum class ParsingMode : uint8_t {
  Standards,
  // Quirks mode, for author styles of documents without a standards
  // doctype: lengths written without a unit are pixels and colours may
  // omit their "#" (HTML Standard, "the unitless length quirk" and "the
  // hashless hex color quirk").
  Quirks,
};

struct ParserContext {
  ParsingMode mode = ParsingMode::Standards;
  std::string base_folder;  // url() resolves against it; "" leaves URLs as written
};

// Appends the longhands of one declaration to `out`; false, with nothing
// appended, when the property is unknown or the value invalid for it.
bool parse_declaration(const css::Declaration& declaration, const ParserContext& context, DeclarationBlock& out);

DeclarationBlock parse_declarations(const std::vector<css::Declaration>& declarations, const ParserContext& context);

// The file a URL names, as a path against `base_folder`: the query and
// fragment dropped, %XX escapes decoded, "\" read as "/".
std::string resolve_url(std::string_view url, std::string_view base_folder);

}  // namespace style
