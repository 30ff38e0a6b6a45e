// A recursive-descent reader over the tokens inside calc(). Each
// subexpression is kept as a linear combination of units, so
// "calc(100% - 2 * (1em + 4px))" becomes 100% - 2em - 8px, which the
// style builder computes once font sizes are known. Nesting is limited:
// a page cannot make the reader recurse deeper than max_depth.
#include "style/calc_parser.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace style {

namespace {

using css::Token;
using css::TokenType;

constexpr int max_depth = 32;
constexpr size_t unit_count = size_t(Unit::Ch) + 1;

// A linear combination: coefficients by unit; Unit::Number holds a plain
// number's value.
struct Sum {
  std::array<double, unit_count> coefficients{};
  bool is_number = true;  // no unit but Number has a coefficient
};

class CalcReader {
 public:
  CalcReader(const Token* begin, const Token* end) : m_at(begin), m_end(end) {}

  std::optional<Sum> read_all() {
    auto sum = read_sum(0);
    skip_whitespace();
    if (!sum || m_at != m_end) return std::nullopt;
    return sum;
  }

 private:
  void skip_whitespace() {
    while (m_at < m_end && m_at->is(TokenType::Whitespace)) ++m_at;
  }

  // sum := product (( "+" | "-" ) product)*, the operators with whitespace
  // on both sides.
  std::optional<Sum> read_sum(int depth) {
    auto sum = read_product(depth);
    while (sum) {
      const Token* before = m_at;
      bool space_before = m_at < m_end && m_at->is(TokenType::Whitespace);
      skip_whitespace();
      if (m_at == m_end || !(m_at->is_delim('+') || m_at->is_delim('-'))) {
        m_at = before;
        return sum;
      }
      double sign = m_at->is_delim('+') ? 1 : -1;
      ++m_at;
      if (!space_before || m_at == m_end || !m_at->is(TokenType::Whitespace)) return std::nullopt;
      auto right = read_product(depth);
      if (!right || right->is_number != sum->is_number) return std::nullopt;
      for (size_t u = 0; u < unit_count; ++u) sum->coefficients[u] += sign * right->coefficients[u];
    }
    return sum;
  }

  // product := value (( "*" | "/" ) value)*, one side of "*" and the right
  // side of "/" a number.
  std::optional<Sum> read_product(int depth) {
    auto product = read_value(depth);
    while (product) {
      const Token* before = m_at;
      skip_whitespace();
      if (m_at == m_end || !(m_at->is_delim('*') || m_at->is_delim('/'))) {
        m_at = before;
        return product;
      }
      bool divide = m_at->is_delim('/');
      ++m_at;
      auto right = read_value(depth);
      if (!right) return std::nullopt;
      if (divide) {
        double divisor = right->coefficients[size_t(Unit::Number)];
        if (!right->is_number || divisor == 0) return std::nullopt;
        for (double& c : product->coefficients) c /= divisor;
      } else if (right->is_number) {
        for (double& c : product->coefficients) c *= right->coefficients[size_t(Unit::Number)];
      } else if (product->is_number) {
        double factor = product->coefficients[size_t(Unit::Number)];
        *product = *right;
        for (double& c : product->coefficients) c *= factor;
      } else {
        return std::nullopt;  // a length times a length
      }
    }
    return product;
  }

  // value := number | dimension | percentage | "(" sum ")" | calc( sum )
  std::optional<Sum> read_value(int depth) {
    skip_whitespace();
    if (m_at == m_end) return std::nullopt;
    const Token& t = *m_at++;
    Sum value;
    switch (t.type) {
      case TokenType::Number:
        value.coefficients[size_t(Unit::Number)] = t.number;
        return value;
      case TokenType::Percentage:
        value.coefficients[size_t(Unit::Percent)] = t.number;
        value.is_number = false;
        return value;
      case TokenType::Dimension:
        if (auto unit = length_unit(t.value)) {
          value.coefficients[size_t(*unit)] = t.number;
          value.is_number = false;
          return value;
        }
        return std::nullopt;
      case TokenType::OpenParen:
      case TokenType::Function: {
        if (t.is(TokenType::Function) && !css::equals_ignoring_ascii_case(t.value, "calc")) return std::nullopt;
        if (depth + 1 > max_depth) return std::nullopt;
        auto inner = read_sum(depth + 1);
        skip_whitespace();
        if (!inner || m_at == m_end || !m_at->is(TokenType::CloseParen)) return std::nullopt;
        ++m_at;
        return inner;
      }
      default:
        return std::nullopt;
    }
  }

  const Token* m_at;
  const Token* m_end;
};

}  // namespace

std::optional<std::vector<Dimension>> parse_calc_length(const Component& component) {
  const Token& function = component.token();
  if (!function.is(TokenType::Function) || !(css::equals_ignoring_ascii_case(function.value, "calc") ||
                                             css::equals_ignoring_ascii_case(function.value, "-webkit-calc")))
    return std::nullopt;
  const Token* end = component.end;
  if (end > component.begin + 1 && (end - 1)->is(TokenType::CloseParen)) --end;
  auto sum = CalcReader(component.begin + 1, end).read_all();
  if (!sum) return std::nullopt;
  // A plain number is no length, except zero.
  if (sum->is_number)
    return sum->coefficients[size_t(Unit::Number)] == 0 ? std::optional(std::vector<Dimension>{{0, Unit::Px}})
                                                        : std::nullopt;
  std::vector<Dimension> terms;
  for (size_t u = 0; u < unit_count; ++u) {
    double c = sum->coefficients[u];
    if (c != 0 && std::isfinite(c)) terms.push_back({float(std::clamp(c, -1e30, 1e30)), Unit(u)});
  }
  if (terms.empty()) terms.push_back({0, Unit::Px});
  return terms;
}

std::optional<Unit> length_unit(std::string_view name) {
  static const std::pair<std::string_view, Unit> units[] = {
      {"px", Unit::Px}, {"pt", Unit::Pt}, {"pc", Unit::Pc}, {"in", Unit::In},   {"cm", Unit::Cm}, {"mm", Unit::Mm},
      {"q", Unit::Q},   {"em", Unit::Em}, {"ex", Unit::Ex}, {"rem", Unit::Rem}, {"ch", Unit::Ch}};
  for (auto& [unit_name, unit] : units) {
    if (css::equals_ignoring_ascii_case(name, unit_name)) return unit;
  }
  return std::nullopt;
}

}  // namespace style
