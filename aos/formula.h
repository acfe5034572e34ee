// A function as a tree of the machine's operations: its value at a column, and its text written
// out with brackets wherever the usual order of operations needs them.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/opcode.h"

namespace velmarin {

// A number is Opcode::next_literal; x, y, t, u and v are their opcodes; every other node is an
// opcode with a rule, its operands the left (and right) node.
struct FormulaNode {
    Opcode op = Opcode::next_literal;
    double value = 0.0;  // a number's value
    std::string text;    // a number's text as written
    int left = -1;
    int right = -1;
};

inline FormulaNode number_node(double value, std::string text) {
    FormulaNode node;
    node.value = value;
    node.text = std::move(text);
    return node;
}
// A variable (no operands), or an operation on one or two.
inline FormulaNode operation_node(Opcode op, int left = -1, int right = -1) {
    FormulaNode node;
    node.op = op;
    node.left = left;
    node.right = right;
    return node;
}

struct Formula {
    std::vector<FormulaNode> nodes;
    int root = -1;

    int add(FormulaNode node) {
        nodes.push_back(std::move(node));
        return static_cast<int>(nodes.size()) - 1;
    }
};

// The variables' values at one column: x, then what y, u and v read in the program.
struct FormulaInputs {
    double x = 0.0;
    double y = 0.0;
    double u = 0.0;
    double v = 0.0;
};

// The value by the machine's own rules, or nothing where a domain check fails or the result is NaN.
std::optional<double> formula_value(const Formula& formula, const FormulaInputs& inputs);

// The text, read back by the usual order to the same tree: functions as sin(...), sqr and cube
// after their operand, ^ grouping from the right, a sign as an operand in brackets.
std::string formula_text(const Formula& formula);

}  // namespace velmarin
