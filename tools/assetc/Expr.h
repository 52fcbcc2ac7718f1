#pragma once
// Arithmetic for templates: numbers, parameter names (whose values are
// expressions themselves), + - * / %, parentheses, unary minus and a few
// functions. Angles of sin/cos are in degrees.

#include <string>
#include <string_view>

#include "tools/assetc/Params.h"

namespace assetc {

// Evaluates `text` with `params`; throws ExprError on a syntax error, an
// unknown name, a parameter that is not a number, a cycle or a non-finite result.
double evaluate(std::string_view text, const Params& params);

// True when `value` evaluates to a number with `params`.
bool isNumeric(std::string_view value, const Params& params);

// At most four decimals, no trailing zeros, never "-0".
std::string formatNumber(double value);

}  // namespace assetc
