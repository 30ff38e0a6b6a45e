// A declaration's value is cut into component values; a longhand's
// grammar reads them, or a shorthand's expands them into its longhands.
#include "style/property_parser.h"

#include <cctype>

#include "style/longhand_parser.h"
#include "style/shorthand_parser.h"

namespace style {

namespace {

std::optional<Value::Type> global_keyword(const Components& cs)
{
  if (cs.size() != 1)
    return std::nullopt;
  if (cs[0].is_ident("inherit"))
    return Value::Type::Inherit;
  if (cs[0].is_ident("initial"))
    return Value::Type::Initial;
  if (cs[0].is_ident("unset"))
    return Value::Type::Unset;
  return std::nullopt;
}

Value global_value(Value::Type type)
{
  Value v;
  v.type = type;
  return v;
}

}  // namespace

std::string resolve_url(std::string_view url, std::string_view base_folder)
{
  if (url.starts_with("file://"))
    url.remove_prefix(7);
  bool has_scheme = false;
  for (size_t i = 0; i < url.size(); ++i) {
    char c = url[i];
    if (c == ':') {
      has_scheme = i > 1;  // "C:" is a drive, not a scheme
      break;
    }
    if (!std::isalnum((unsigned char)c) && c != '+' && c != '-' && c != '.')
      break;
  }
  if (has_scheme || url.starts_with("/") || base_folder.empty())
    return std::string(url);
  std::string path(base_folder);
  if (!path.ends_with('/'))
    path += '/';
  path += url;
  return path;
}

bool parse_declaration(const css::Declaration& declaration, const ParserContext& context, DeclarationBlock& out)
{
  Components cs = split_components(declaration.value);
  Longhands longhands;
  std::optional<PropertyId> longhand = longhand_by_name(declaration.name);
  if (auto global = global_keyword(cs)) {
    std::vector<PropertyId> ids = longhand ? std::vector<PropertyId> {*longhand}
                                           : shorthand_longhands(declaration.name);
    for (PropertyId id : ids)
      longhands.push_back({id, global_value(*global)});
  } else if (longhand) {
    if (auto v = parse_longhand(*longhand, cs, context))
      longhands.push_back({*longhand, std::move(*v)});
  } else if (!expand_shorthand(declaration.name, cs, quirks_context_for_shorthand(declaration.name, context),
                               longhands)) {
    longhands.clear();
  }
  if (longhands.empty())
    return false;
  for (auto& [id, value] : longhands)
    out.push_back({id, declaration.important, std::move(value)});
  return true;
}

DeclarationBlock parse_declarations(const std::vector<css::Declaration>& declarations, const ParserContext& context)
{
  DeclarationBlock block;
  for (const css::Declaration& d : declarations)
    parse_declaration(d, context, block);
  return block;
}

}  // namespace style
