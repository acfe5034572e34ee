// Runs the codes on a stack of formulas instead of numbers: what each register would hold, as a
// tree of the text's parts. The numbers' texts come from the words the tokenizer put in cells.
#include "aos/program_reading.h"

#include <array>
#include <optional>
#include <vector>

#include "aos/aos_translator.h"
#include "aos/function_words.h"
#include "aos/translate_function.h"
#include "core/machine.h"
#include "core/opcode_rules.h"
#include "platform/virtual_screen.h"

namespace velmarin {
namespace {

using Kind = ProgramReading::Kind;

// The number words in the order the tokenizer gives them cells 1, 2, ...
std::vector<FormulaNode> number_nodes(std::string_view text) {
    std::vector<FormulaNode> numbers;
    for (const TextPiece& piece : text_pieces(text, Notation::aos)) {
        if (!piece.is_word || is_name(piece.text, Notation::aos)) continue;
        const std::string shown = typed_number_text(piece.text);
        numbers.push_back(number_node(0.0, shown));
    }
    return numbers;
}

// The stack as formulas, R1 at the back. Only the ten registers exist: a reading deeper than
// that is not followed.
struct FormulaStack {
    Formula& formula;
    std::vector<int> registers;
    Kind fault = Kind::formula;

    bool push(int node) {
        if (registers.size() == static_cast<std::size_t>(register_count)) fault = Kind::unreadable;
        registers.push_back(node);
        return fault == Kind::formula;
    }
    // Whether the top n registers were set by the codes themselves.
    bool has(std::size_t n) {
        if (registers.size() < n) fault = Kind::leftover;
        return fault == Kind::formula;
    }
};

bool is_variable(Opcode op) {
    return op == Opcode::x || op == Opcode::y || op == Opcode::t || op == Opcode::u || op == Opcode::v;
}

// One code applied to the stack; false when the reading stops there.
bool apply(const CodeTable& code, int c, const std::vector<FormulaNode>& numbers,
           std::array<std::optional<int>, cell_count + 1>& cells, FormulaStack& s) {
    const auto op = static_cast<Opcode>(c);
    if (is_variable(op)) return s.push(s.formula.add(operation_node(op)));
    if (is_push_cell(c)) {
        const int k = cell_of(c);
        if (const std::optional<int> stored = cells.at(static_cast<std::size_t>(k))) return s.push(*stored);
        if (k > static_cast<int>(numbers.size())) {
            s.fault = Kind::unreadable;  // a result's cell read before its store
            return false;
        }
        FormulaNode number = numbers.at(static_cast<std::size_t>(k - 1));
        number.value = code.cells.at(static_cast<std::size_t>(k));
        return s.push(s.formula.add(std::move(number)));
    }
    if (is_store_cell(c)) {
        if (!s.has(1)) return false;
        cells.at(static_cast<std::size_t>(cell_of(c))) = s.registers.back();
        return true;
    }
    if (op == Opcode::exch) {
        if (!s.has(2)) return false;
        std::swap(s.registers.back(), s.registers.at(s.registers.size() - 2));
        return true;
    }
    const int operands = rule_operands(op);
    if (operands == 0) {
        s.fault = Kind::unreadable;
        return false;
    }
    if (!s.has(static_cast<std::size_t>(operands))) return false;
    const int r1 = s.registers.back();
    if (operands == 1) {
        s.registers.back() = s.formula.add(operation_node(op, r1));
        return true;
    }
    s.registers.pop_back();
    s.registers.back() = s.formula.add(operation_node(op, s.registers.back(), r1));
    return true;
}

}  // namespace

ProgramReading program_reading(std::string_view function_text) {
    ProgramReading reading;
    VirtualScreen screen;  // takes the error message, which nobody sees here
    if (!translate_aos(translator_input(function_text), reading.code, screen)) return reading;

    const std::vector<FormulaNode> numbers = number_nodes(function_text);
    std::array<std::optional<int>, cell_count + 1> cells{};
    FormulaStack stack{reading.formula, {}, Kind::formula};
    for (int position = 1; position <= code_positions; ++position) {
        const int c = reading.code.codes.at(static_cast<std::size_t>(position));
        if (c == code_of(Opcode::end)) break;
        if (!apply(reading.code, c, numbers, cells, stack)) {
            reading.kind = stack.fault;
            return reading;
        }
    }
    if (!stack.has(1)) {
        reading.kind = stack.fault;
        return reading;
    }
    reading.formula.root = stack.registers.back();
    reading.kind = Kind::formula;
    return reading;
}

}  // namespace velmarin
