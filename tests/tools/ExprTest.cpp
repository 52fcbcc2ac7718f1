/*
 * Evaluates arithmetic written as text against a table of named parameters and compares the
 * formatted result. Parameter values are expressions themselves, so a lookup can lead to further
 * lookups. Faulty input must throw ExprError, while isNumeric answers false for plain text.
 */
#include <gtest/gtest.h>

#include "tools/assetc/AssetError.h"
#include "tools/assetc/Expr.h"

using namespace assetc;

namespace {

// With i = 3, r gives 6 and bank gives -1/3. label is text, self refers to itself, and a and b
// refer to each other, so using any of these four as a number must fail.
const Params kParams{{"i", "3"}, {"r", "2*i"}, {"bank", "(i-4)/3"}, {"label", "START"}, {"self", "self+1"},
                     {"a", "b"}, {"b", "a"}};

struct Case {
    const char* expr;
    const char* expected;
};

TEST(Expr, EvaluatesAndFormats) {
    // Results carry at most four decimals without trailing zeros. The remainder keeps the sign of
    // its left side, angles are in degrees, and a negative zero prints as 0.
    const Case cases[] = {
        {"1+2*3", "7"},          {"(1+2)*3", "9"},         {"-2*-3", "6"},        {"7 % 4", "3"},
        {"-7 % 4", "-3"},        {"10/4", "2.5"},          {"1/3", "0.3333"},     {"2/3", "0.6667"},
        {"r + 1", "7"},          {"bank", "-0.3333"},      {"-bank*0", "0"},      {"sin(90)", "1"},
        {"cos(180)", "-1"},      {"cos(90)", "0"},         {"abs(-4.5)", "4.5"},  {"min(3, i, 5)", "3"},
        {"max(1,2)", "2"},       {"floor(-1.5)", "-2"},    {"round(2.5)", "3"},   {"sqrt(16)", "4"},
        {"pow(2, 10)", "1024"},  {"lerp(10, 20, 0.25)", "12.5"}, {"clamp(12, 0, 10)", "10"},
        {"clamp(-1, 0, 10)", "0"}, {" 1.5e2 ", "150"},      {"100000.00004", "100000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(evaluate(c.expr, kParams)), c.expected) << c.expr;
}

TEST(Expr, RejectsBadExpressions) {
    // Besides syntax faults this covers circular parameters, wrong argument counts and results
    // that are not finite: pow(10, 400) exceeds a double.
    const char* bad[] = {
        "",          "1+",        "(1+2",     "1+2)",      "3 4",        "unknown*2", "label*2",
        "self",      "a",         "1/0",      "5 % 0",     "sqrt(-1)",   "foo(1)",    "lerp(1,2)",
        "min()",     "pow(10, 400)", "1 # 2",  "1..2",
    };
    for (const char* e : bad) EXPECT_THROW(evaluate(e, kParams), ExprError) << e;
}

TEST(Expr, NamesTheFaultyParameter) {
    try {
        evaluate("zoom + 1", kParams);
        FAIL();
    } catch (const ExprError& e) {
        EXPECT_STREQ(e.what(), "unknown parameter 'zoom'");
    }
}

TEST(Expr, TellsNumbersFromText) {
    EXPECT_TRUE(isNumeric("2*i", kParams));
    EXPECT_FALSE(isNumeric("START", kParams));
    EXPECT_FALSE(isNumeric("#ff0000", kParams));
    EXPECT_FALSE(isNumeric("DejaVu Sans", kParams));
}

}  // namespace
