/*
 * Evaluates arithmetic text with a recursive-descent parser that computes the value while it
 * reads, without building a tree. Each level of precedence has its own method, and the call chain
 * from sums down to single values makes the tighter operators bind first. A parameter's value is
 * itself an expression, run by a nested Parser that shares the set of active names with the outer
 * one. Failures travel as ExprError, which isNumeric turns into a plain false.
 */
#include "tools/assetc/Expr.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "tools/assetc/AssetError.h"

namespace assetc {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Reads one text from left to right. It holds a view and references only, so the text, the
// parameters and the active set must outlive it.
class Parser {
public:
    Parser(std::string_view text, const Params& params, std::set<std::string>& active)
        : text_(text), params_(params), active_(active) {}

    double parseAll() {
        double v = parseSum();
        skipSpace();
        // The whole text has to be used up: "2 3" yields 2 and then fails on the 3.
        if (pos_ < text_.size())
            fail("unexpected '" + std::string(1, text_[pos_]) + "'");
        return v;
    }

private:
    std::string_view text_;
    const Params& params_;
    std::set<std::string>& active_;  // parameters being evaluated, to catch cycles
    size_t pos_ = 0;

    // noreturn lets parsePrimary and callFunction end in fail() without returning a value.
    [[noreturn]] void fail(const std::string& what) const {
        throw ExprError("bad expression \"" + std::string(text_) + "\": " + what);
    }

    void skipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }

    // Skips spaces even when the character does not match, so blanks may stand between any two
    // tokens.
    bool accept(char c) {
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void expect(char c) {
        if (!accept(c)) fail(std::string("expected '") + c + "'");
    }

    // The loop groups from the left: 10 - 4 - 3 is (10 - 4) - 3 = 3.
    double parseSum() {
        double v = parseProduct();
        for (;;) {
            if (accept('+')) v += parseProduct();
            else if (accept('-')) v -= parseProduct();
            else return v;
        }
    }

    double parseProduct() {
        double v = parseUnary();
        for (;;) {
            if (accept('*')) {
                v *= parseUnary();
            } else if (accept('/')) {
                double d = parseUnary();
                if (d == 0) fail("division by zero");
                v /= d;
            } else if (accept('%')) {
                double d = parseUnary();
                if (d == 0) fail("modulo by zero");
                // fmod keeps the sign of the left operand: -7 % 3 gives -1, not 2.
                v = std::fmod(v, d);
            } else {
                return v;
            }
        }
    }

    double parseUnary() {
        if (accept('-')) return -parseUnary();
        if (accept('+')) return parseUnary();
        return parsePrimary();
    }

    double parsePrimary() {
        skipSpace();
        if (pos_ >= text_.size()) fail("unexpected end");
        char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            double v = parseSum();
            expect(')');
            return v;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return parseNumber();
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::string name = parseName();
            // A name followed by a parenthesis is a function, otherwise a parameter, so a
            // parameter called min does not clash with min().
            if (accept('(')) return callFunction(name);
            return lookup(name);
        }
        fail("unexpected '" + std::string(1, c) + "'");
    }

    double parseNumber() {
        size_t start = pos_;
        while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
            ++pos_;
        // An exponent is taken only if digits follow. "2e3" is 2000, but for "2em" the position
        // goes back to the e, and the number is 2.
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            size_t save = pos_++;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
                while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
            } else {
                pos_ = save;
            }
        }
        std::string token(text_.substr(start, pos_ - start));
        char* end = nullptr;
        double v = std::strtod(token.c_str(), &end);
        // The scan above lets several dots through; strtod stops at the second one in "1.2.3", and
        // the leftover text is reported here.
        if (end != token.c_str() + token.size()) fail("bad number \"" + token + "\"");
        return v;
    }

    std::string parseName() {
        size_t start = pos_;
        while (pos_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
            ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    // The value is evaluated as a unit, not pasted in as text: with a = "1+2", a*2 is 6, not 5.
    double lookup(const std::string& name) {
        auto it = params_.find(name);
        if (it == params_.end()) throw ExprError("unknown parameter '" + name + "'");
        // With a = "b" and b = "a", looking up a leads to b and back to a, which is still active.
        if (active_.count(name)) throw ExprError("parameter '" + name + "' refers to itself");
        active_.insert(name);
        double v;
        try {
            Parser inner(it->second, params_, active_);
            v = inner.parseAll();
        } catch (const ExprError& e) {
            active_.erase(name);
            std::string msg = e.what();
            // Keep the innermost reason; name the parameter once.
            if (msg.rfind("parameter '", 0) == 0 || msg.rfind("unknown parameter", 0) == 0) throw;
            // For x = "2 +" this adds the name x to the parser's reason. If y = "x" led here, the
            // outer lookup sees the prefix and passes the message on unchanged.
            throw ExprError("parameter '" + name + "' is not a number: " + msg);
        }
        // The name must leave the set again, or the second w in "w + w" would look like a cycle.
        active_.erase(name);
        return v;
    }

    double callFunction(const std::string& name) {
        std::vector<double> args;
        if (!accept(')')) {
            do args.push_back(parseSum());
            while (accept(','));
            expect(')');
        }
        // Called before args is indexed, so a wrong count fails instead of reading past the end.
        auto need = [&](size_t n) {
            if (args.size() != n)
                fail(name + "() takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
        };
        if (name == "sin") { need(1); return std::sin(args[0] * kPi / 180); }
        if (name == "cos") { need(1); return std::cos(args[0] * kPi / 180); }
        if (name == "abs") { need(1); return std::fabs(args[0]); }
        if (name == "floor") { need(1); return std::floor(args[0]); }
        if (name == "round") { need(1); return std::round(args[0]); }
        if (name == "sqrt") {
            need(1);
            if (args[0] < 0) fail("sqrt of a negative number");
            return std::sqrt(args[0]);
        }
        if (name == "pow") { need(2); return std::pow(args[0], args[1]); }
        if (name == "min" || name == "max") {
            if (args.empty()) fail(name + "() needs arguments");
            double v = args[0];
            for (double a : args) v = name == "min" ? std::min(v, a) : std::max(v, a);
            return v;
        }
        // The third argument is not limited to 0..1: lerp(10, 20, 0.25) is 12.5, and 2 would give
        // 30.
        if (name == "lerp") { need(3); return args[0] + (args[1] - args[0]) * args[2]; }
        // Arguments are value, low, high: clamp(15, 0, 10) is 10. If low exceeds high, high wins.
        if (name == "clamp") { need(3); return std::min(std::max(args[0], args[1]), args[2]); }
        fail("unknown function '" + name + "'");
    }
};

}  // namespace

double evaluate(std::string_view text, const Params& params) {
    std::set<std::string> active;
    Parser parser(text, params, active);
    double v = parser.parseAll();
    // Catches results such as pow(10, 400), which overflows to infinity. Only the final value is
    // tested, so 1 / pow(10, 400) passes as 0.
    if (!std::isfinite(v)) throw ExprError("expression \"" + std::string(text) + "\" is not finite");
    return v;
}

// Runs the full evaluation, so a parameter name or a formula counts as numeric too, if it yields a
// finite number.
bool isNumeric(std::string_view value, const Params& params) {
    try {
        evaluate(value, params);
        return true;
    } catch (const ExprError&) {
        return false;
    }
}

std::string formatNumber(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", value);
    std::string s = buf;
    // 1.5 prints as "1.5000" and becomes "1.5"; 3 goes through "3." to "3". The point also stops
    // the loop from eating zeros of the whole part.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A tiny negative such as -0.00001 rounds to "-0.0000" and is stripped to "-0".
    if (s == "-0") s = "0";
    return s;
}

}  // namespace assetc
