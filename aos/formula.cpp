// A formula's value by the machine's rules, and its text with the brackets the usual order needs.
#include "aos/formula.h"

#include <cmath>

#include "core/opcode_names.h"
#include "core/opcode_rules.h"

namespace velmarin {
namespace {

// How tightly a node holds together when written out: a lower level needs brackets sooner.
enum class Level { sum, product, sign, power, after, whole };

Level level_of(Opcode op) {
    switch (op) {
        case Opcode::add:
        case Opcode::sub:
            return Level::sum;
        case Opcode::mul:
        case Opcode::div:
            return Level::product;
        case Opcode::chs:
            return Level::sign;
        case Opcode::pow:
            return Level::power;
        case Opcode::sqr:
        case Opcode::cube:
            return Level::after;
        default:
            return Level::whole;  // numbers, variables, functions with their brackets
    }
}

std::optional<double> value_at(const Formula& f, int node, const FormulaInputs& in) {
    const FormulaNode& n = f.nodes.at(static_cast<std::size_t>(node));
    switch (n.op) {
        case Opcode::next_literal:
            return n.value;
        case Opcode::x:
            return in.x;
        case Opcode::y:
            return in.y;
        case Opcode::t:
            return variable_t;
        case Opcode::u:
            return in.u;
        case Opcode::v:
            return in.v;
        default:
            break;
    }
    const std::optional<double> a = value_at(f, n.left, in);
    const std::optional<double> b = n.right >= 0 ? value_at(f, n.right, in) : std::optional<double>(0.0);
    if (!a || !b) return std::nullopt;
    std::optional<double> result;
    with_rule(n.op, [&]<typename R>(R) {
        if constexpr (InPlaceRule<R>) {
            if constexpr (CheckedRule<R>) {
                if (R::fails(*a)) return;
            }
            result = R::value(*a);
        } else {
            if constexpr (CheckedRule<R>) {
                if (R::fails(*a, *b)) return;
            }
            result = R::value(*a, *b);
        }
    });
    if (result && std::isnan(*result)) return std::nullopt;
    return result;
}

std::string text_of(const Formula& f, int node);

// An operand, in brackets when it would not hold together at its place.
std::string operand(const Formula& f, int node, bool bracketed) {
    const std::string text = text_of(f, node);
    return bracketed ? "(" + text + ")" : text;
}

std::string text_of(const Formula& f, int node) {
    const FormulaNode& n = f.nodes.at(static_cast<std::size_t>(node));
    const std::string_view name = opcode_names.at(static_cast<std::size_t>(code_of(n.op))).name;
    if (n.op == Opcode::next_literal) return n.text;
    if (n.left < 0) return std::string(name);
    const Level own = level_of(n.op);
    const Level left = level_of(f.nodes.at(static_cast<std::size_t>(n.left)).op);
    switch (own) {
        case Level::sign:
            // Appended: gcc 12 takes "-" + text for an overlapping copy at -O3.
            return std::string("-").append(operand(f, n.left, left < Level::power));
        case Level::after:
            return operand(f, n.left, left < Level::after) + " " + std::string(name);
        case Level::whole:
            return std::string(name) + "(" + text_of(f, n.left) + ")";
        default:
            break;
    }
    const Level right = level_of(f.nodes.at(static_cast<std::size_t>(n.right)).op);
    const char symbol = opcode_names.at(static_cast<std::size_t>(code_of(n.op))).symbol;
    // ^ groups from the right; the others from the left. A sign after an operator stands in
    // brackets, for the eye.
    const bool left_bracketed = own == Level::power ? left < Level::after : left < own;
    const bool right_bracketed = right == Level::sign || (own == Level::power ? right < own : right <= own);
    return operand(f, n.left, left_bracketed) + symbol + operand(f, n.right, right_bracketed);
}

}  // namespace

std::optional<double> formula_value(const Formula& formula, const FormulaInputs& inputs) {
    if (formula.root < 0) return std::nullopt;
    return value_at(formula, formula.root, inputs);
}

std::string formula_text(const Formula& formula) {
    return formula.root < 0 ? std::string() : text_of(formula, formula.root);
}

}  // namespace velmarin
