// The usual order of operations, by recursive descent over the pieces the tokenizer cuts.
#include "aos/usual_reading.h"

#include <vector>

#include "aos/function_words.h"
#include "core/opcode_names.h"
#include "platform/number_text.h"

namespace velmarin {
namespace {

// Relies on the numbering of the opcodes: whatever lies between sin and exp takes an operand in
// primary(), so a code inserted in that range becomes a function here too.
bool is_function(Opcode op) {
    return code_of(op) >= code_of(Opcode::sin) && code_of(op) <= code_of(Opcode::exp);
}

bool is_after(Opcode op) {
    return op == Opcode::sqr || op == Opcode::cube;
}

// Each level of binding is one method, the loosest first: sum, product, signed_operand, power,
// after, primary. Each returns the index of its node in formula_ and leaves at_ on the first piece
// it did not take. An empty result passes up through every level, and read() then drops the nodes
// already added.
class UsualParser {
public:
    explicit UsualParser(std::string_view text) : pieces_(text_pieces(text, Notation::aos)) {}

    // Good for one call, since it moves the formula out. Pieces left after the sum, as in "x)",
    // make the text unreadable.
    std::optional<Formula> read() {
        const std::optional<int> root = sum();
        if (!root || at_ != pieces_.size()) return std::nullopt;
        formula_.root = *root;
        return std::move(formula_);
    }

private:
    bool symbol_next(char c) const {
        return at_ < pieces_.size() && !pieces_[at_].is_word && pieces_[at_].text[0] == c;
    }
    std::optional<Opcode> name_next() const {
        if (at_ >= pieces_.size() || !pieces_[at_].is_word) return std::nullopt;
        return opcode_of_word(pieces_[at_].text, Notation::aos);
    }
    // What starts an operand standing right after another, read as a product.
    bool operand_next() const { return symbol_next('(') || (at_ < pieces_.size() && pieces_[at_].is_word); }

    // Operands are added before their operation; -1 stands for an absent one.
    int join(Opcode op, int left, int right = -1) { return formula_.add(operation_node(op, left, right)); }

    std::optional<int> sum() {
        std::optional<int> left = product();
        while (left && (symbol_next('+') || symbol_next('-'))) {
            const Opcode op = symbol_next('+') ? Opcode::add : Opcode::sub;
            ++at_;
            const std::optional<int> right = product();
            if (!right) return std::nullopt;
            left = join(op, *left, *right);
        }
        return left;
    }

    // A product without a sign binds just as tightly as * and /, so "1/2 x" groups as (1/2)*x.
    std::optional<int> product() {
        std::optional<int> left = signed_operand();
        while (left) {
            Opcode op = Opcode::mul;
            if (symbol_next('*') || symbol_next('/')) {
                op = symbol_next('*') ? Opcode::mul : Opcode::div;
                ++at_;
            } else if (!operand_next()) {
                break;
            }
            const std::optional<int> right = signed_operand();
            if (!right) return std::nullopt;
            left = join(op, *left, *right);
        }
        return left;
    }

    // The sign takes the whole power after it: "-x^2" is -(x^2).
    std::optional<int> signed_operand() {
        if (!symbol_next('-')) return power();
        ++at_;
        const std::optional<int> operand = signed_operand();
        if (!operand) return std::nullopt;
        return join(Opcode::chs, *operand);
    }

    std::optional<int> power() {
        const std::optional<int> base = after();
        if (!base || !symbol_next('^')) return base;
        ++at_;
        // Going back through signed_operand groups from the right, 2^3^2 as 2^(3^2), and lets an
        // exponent carry a sign, as in 2^-1.
        const std::optional<int> exponent = signed_operand();
        if (!exponent) return std::nullopt;
        return join(Opcode::pow, *base, *exponent);
    }

    std::optional<int> after() {
        std::optional<int> operand = primary();
        // Must take sqr and cube before product() sees them, which would read the word as a new
        // factor. "x sqr cube" becomes cube(sqr(x)).
        while (operand) {
            const std::optional<Opcode> op = name_next();
            if (!op || !is_after(*op)) break;
            ++at_;
            operand = join(*op, *operand);
        }
        return operand;
    }

    std::optional<int> primary() {
        if (symbol_next('(')) {
            ++at_;
            const std::optional<int> inner = sum();
            if (!inner || !symbol_next(')')) return std::nullopt;
            ++at_;
            return inner;
        }
        if (at_ >= pieces_.size() || !pieces_[at_].is_word) return std::nullopt;
        const std::string_view word = pieces_[at_].text;
        ++at_;
        const std::optional<Opcode> op = opcode_of_word(word, Notation::aos);
        if (!op) {
            const std::string text = typed_number_text(word);
            return formula_.add(number_node(text_value(word), text));
        }
        // Any other name stands alone as a leaf without operands.
        if (!is_function(*op)) return join(*op, -1);
        // A function takes the bracket right after it, or else its operand with its powers.
        const std::optional<int> operand = symbol_next('(') ? primary() : signed_operand();
        if (!operand) return std::nullopt;
        return join(*op, *operand);
    }

    std::vector<TextPiece> pieces_;
    std::size_t at_ = 0;
    Formula formula_;
};

}  // namespace

std::optional<Formula> usual_reading(std::string_view function_text) {
    return UsualParser(function_text).read();
}

}  // namespace velmarin
