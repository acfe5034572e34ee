// The rules of the opcodes that compute, written once: each one's arithmetic and, where it has
// one, its domain check. The plain evaluator applies them to the registers one evaluation at a
// time, the compiled fast path to whole blocks of columns; both read them from here, so the two
// cannot drift apart.
#pragma once

#include <cmath>

#include "core/opcode.h"

namespace velmarin {

// The exponent of cuberoot: 1 divided by 3 in double precision.
inline constexpr double one_third = 1.0 / 3.0;

// The variable t: no part of the program sets it.
inline constexpr double variable_t = 0.0;

// -1, 0 or 1, and 0 for a NaN. Comparisons turned into a number, so loops of it need no branch.
inline double sign_of(double v) {
    return static_cast<double>((v > 0.0) - (v < 0.0));
}

// The test of a whole exponent, v - int v = 0: an infinity is not whole (inf - inf is NaN).
inline bool is_whole(double v) {
    return v - std::floor(v) == 0.0;
}

// Rule<op>: value(r1) for an opcode that replaces R1 in place, value(r2, r1) for one that
// combines R2 and R1; fails, with the same operands, for an opcode with a domain check, true
// when the evaluation ends there with a domain error.
template <Opcode op>
struct Rule;

template <>
struct Rule<Opcode::sin> {
    static double value(double r1) { return std::sin(r1); }
};
template <>
struct Rule<Opcode::cos> {
    static double value(double r1) { return std::cos(r1); }
};
template <>
struct Rule<Opcode::tan> {
    static double value(double r1) { return std::tan(r1); }
};
template <>
struct Rule<Opcode::arctan> {
    static double value(double r1) { return std::atan(r1); }
};
template <>
struct Rule<Opcode::sqr> {
    static double value(double r1) { return r1 * r1; }
};
template <>
struct Rule<Opcode::sqrt> {
    static bool fails(double r1) { return r1 < 0.0; }
    static double value(double r1) { return std::sqrt(r1); }
};
template <>
struct Rule<Opcode::cube> {
    static double value(double r1) { return (r1 * r1) * r1; }
};
template <>
struct Rule<Opcode::cuberoot> {
    static bool fails(double r1) { return r1 < 0.0; }
    static double value(double r1) { return std::pow(r1, one_third); }
};
template <>
struct Rule<Opcode::abs> {
    static double value(double r1) { return std::fabs(r1); }
};
template <>
struct Rule<Opcode::sgn> {
    static double value(double r1) { return sign_of(r1); }
};
template <>
struct Rule<Opcode::int_> {
    static double value(double r1) { return std::floor(r1); }
};
template <>
struct Rule<Opcode::ln> {
    static bool fails(double r1) { return r1 <= 0.0; }
    static double value(double r1) { return std::log(r1); }
};
template <>
struct Rule<Opcode::log> {
    static bool fails(double r1) { return r1 <= 0.0; }
    static double value(double r1) { return std::log10(r1); }
};
template <>
struct Rule<Opcode::exp> {
    static double value(double r1) { return std::exp(r1); }
};
template <>
struct Rule<Opcode::chs> {
    static double value(double r1) { return -r1; }
};
template <>
struct Rule<Opcode::add> {
    static double value(double r2, double r1) { return r2 + r1; }
};
template <>
struct Rule<Opcode::sub> {
    static double value(double r2, double r1) { return r2 - r1; }
};
template <>
struct Rule<Opcode::div> {
    static bool fails(double, double r1) { return r1 == 0.0; }
    static double value(double r2, double r1) { return r2 / r1; }
};
template <>
struct Rule<Opcode::mul> {
    static double value(double r2, double r1) { return r2 * r1; }
};
template <>
struct Rule<Opcode::pow> {
    static bool fails(double r2, double r1) { return r2 < 0.0 && !is_whole(r1); }
    static double value(double r2, double r1) { return std::pow(r2, r1); }
};

template <typename R>
concept InPlaceRule = requires(double r1) {
    R::value(r1);
};
template <typename R>
concept CheckedRule = requires {
    &R::fails;
};

// Every opcode with a rule, for the switches that send an opcode to its rule: X(name) for each,
// so that a new rule joins every such switch at once.
// clang-format off
#define VELMARIN_OPCODES_WITH_RULES(X) \
    X(sin) X(cos) X(tan) X(arctan) X(sqr) X(sqrt) X(cube) X(cuberoot) X(abs) X(sgn) X(int_) \
    X(ln) X(log) X(exp) X(chs) X(add) X(sub) X(div) X(mul) X(pow)
// clang-format on

// Calls visit(Rule<op>{}) when op is an opcode with a rule (1 to 14, 16 to 20 and chs); false,
// calling nothing, for every other code.
template <typename Visit>
bool with_rule(Opcode op, Visit&& visit) {
    switch (op) {
#define VELMARIN_VISIT_RULE(name)    \
    case Opcode::name:               \
        visit(Rule<Opcode::name>{}); \
        return true;
        VELMARIN_OPCODES_WITH_RULES(VELMARIN_VISIT_RULE)
#undef VELMARIN_VISIT_RULE
        default:
            return false;
    }
}

// The registers an opcode with a rule reads (1 in place, 2 combining R2 and R1); 0 without one.
inline int rule_operands(Opcode op) {
    int operands = 0;
    with_rule(op, [&operands]<typename R>(R) { operands = InPlaceRule<R> ? 1 : 2; });
    return operands;
}

// Whether the opcode has a domain check.
inline bool has_domain_check(Opcode op) {
    bool checked = false;
    with_rule(op, [&checked]<typename R>(R) { checked = CheckedRule<R>; });
    return checked;
}

}  // namespace velmarin
