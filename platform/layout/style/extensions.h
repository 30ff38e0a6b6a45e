// The CSS extensions of the layout engine that games' pages were made for:
//
//   flow: vertical | horizontal | h-flow | v-flow   how a box places its children
//   width: 1*   height: 2*   margin-left: *   ...   flex lengths: shares of the
//                                                   free space, by weight
//   behavior: button | checkbox | radio | hyperlink | edit
//                                                   any element acting as that control
//
// Parsing lives here; flow_lowering.h turns flows and flex lengths into the
// floats and calc() lengths layout knows, and layout places the columns of
// a v-flow itself (layout/v_flow_formatting_context.cpp). Extension
// properties this engine does not know are dropped, as every unknown
// property is.
#pragma once

#include <optional>

#include "css/parser.h"
#include "style/component_value.h"
#include "style/property_parser.h"

namespace style {

// The keyword of `flow` or `behavior`.
std::optional<Value> parse_extension_keyword(PropertyId id, const Components& components);

// A declaration that holds a flex length ("1*", "*"): for a width,
// height, margin or padding (longhand or shorthand) appends its longhands
// and answers true, for any other property answers false (dropped). A
// declaration without one is left to the ordinary grammars: nullopt.
std::optional<bool> parse_flex_declaration(const css::Declaration& declaration, const ParserContext& context,
                                           DeclarationBlock& out);

}  // namespace style
