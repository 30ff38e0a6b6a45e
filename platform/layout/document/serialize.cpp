/*
 * Writes elements of the DOM back as HTML text. append_outer writes the tags and attributes and
 * append_inner the children, calling each other down the tree and appending to one shared string.
 * Text is escaped according to where it stands, and void elements get neither content nor an end
 * tag.
 */
#include "document/serialize.h"

#include <string_view>

namespace dom {

static bool is_void_element(std::string_view tag) {
  static constexpr std::string_view kVoid[] = {"area",  "base",  "basefont", "bgsound", "br",    "col",
                                               "embed", "frame", "hr",       "img",     "input", "keygen",
                                               "link",  "meta",  "param",    "source",  "track", "wbr"};
  for (std::string_view v : kVoid)
    if (tag == v) return true;
  return false;
}

// Text inside these is written as it is, unescaped.
static bool has_raw_text(std::string_view tag) {
  static constexpr std::string_view kRaw[] = {"style",   "script",   "xmp",       "iframe",
                                              "noembed", "noframes", "plaintext", "noscript"};
  for (std::string_view r : kRaw)
    if (tag == r) return true;
  return false;
}

enum class EscapeMode { Text, Attribute };

// The same text needs different escapes by place: a<"b" becomes a&lt;"b" as text and
// a<&quot;b&quot; as an attribute value.
static void append_escaped(std::string& out, std::string_view s, EscapeMode mode) {
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    // A no-break space is the two bytes C2 A0 in UTF-8, so its branch looks one byte ahead and
    // skips the second. Other characters that start with C2 are copied byte by byte.
    if (c == '&')
      out += "&amp;";
    else if (c == '\xC2' && i + 1 < s.size() && s[i + 1] == '\xA0')
      out += "&nbsp;", ++i;
    else if (mode == EscapeMode::Attribute && c == '"')
      out += "&quot;";
    else if (mode == EscapeMode::Text && c == '<')
      out += "&lt;";
    else if (mode == EscapeMode::Text && c == '>')
      out += "&gt;";
    else
      out += c;
  }
}

static void append_outer(const Element& element, std::string& out);

static void append_inner(const Element& element, std::string& out) {
  for (const auto& child : element.children()) {
    switch (child->kind()) {
      case NodeKind::Element:
        append_outer(static_cast<const Element&>(*child), out);
        break;
      case NodeKind::Text: {
        const std::string& data = static_cast<const Text&>(*child).data();
        // The parent's tag decides, because escaping a "<" in a script would change the script.
        if (has_raw_text(element.tag_name()))
          out += data;
        else
          append_escaped(out, data, EscapeMode::Text);
        break;
      }
      case NodeKind::Comment:
        out += "<!--";
        out += static_cast<const Comment&>(*child).data();
        out += "-->";
        break;
    }
  }
}

static void append_outer(const Element& element, std::string& out) {
  out += '<';
  out += element.tag_name();
  // An attribute without a value is written with an empty one, as in disabled="".
  for (const Attribute& a : element.attributes()) {
    out += ' ';
    out += a.name;
    out += "=\"";
    append_escaped(out, a.value, EscapeMode::Attribute);
    out += '"';
  }
  out += '>';
  if (is_void_element(element.tag_name())) return;
  append_inner(element, out);
  out += "</";
  out += element.tag_name();
  out += '>';
}

std::string inner_html(const Element& element) {
  std::string out;
  // The same rule as in append_outer: children that a void element may have in the tree are not
  // written.
  if (!is_void_element(element.tag_name())) append_inner(element, out);
  return out;
}

std::string outer_html(const Element& element) {
  std::string out;
  append_outer(element, out);
  return out;
}

}  // namespace dom
