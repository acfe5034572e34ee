// Cuts rpn text into words and operation characters and writes one opcode for each, in order.
#include "core/rpn_translator.h"

#include <cstddef>
#include <optional>

#include "core/opcode.h"
#include "core/opcode_names.h"
#include "platform/number_text.h"

namespace velmarin {

namespace {

// Writes opcodes and numbers in order. A text longer than the editor allows can ask for more
// than the 100 positions or 50 cells: the opcodes past position 100 and the numbers past
// cell 50 are left out.
struct Writer {
    CodeTable& code;
    int code_count = 0;
    int next_cell = 1;

    void write(Opcode op) {
        if (code_count == code_positions) return;
        ++code_count;
        code.codes[static_cast<std::size_t>(code_count)] = code_of(op);
    }

    void write_word(std::string_view word) {
        if (const std::optional<Opcode> op = opcode_of_word(word, Notation::rpn)) {
            write(*op);
            return;
        }
        if (next_cell > cell_count || code_count == code_positions) return;
        code.cells[static_cast<std::size_t>(next_cell)] = text_value(word);
        ++next_cell;
        write(Opcode::next_literal);
    }
};

// A + or - right after a word ending in e (but not in be, as in cube) is an exponent's sign.
bool is_exponent_sign(char c, std::string_view word) {
    return (c == '+' || c == '-') && word.ends_with('e') && !word.ends_with("be");
}

}  // namespace

void translate_rpn(std::string_view text, CodeTable& code) {
    code.codes.fill(0);
    Writer writer{code};
    std::size_t word_start = 0;  // the current word is text[word_start, i)
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const std::string_view word = text.substr(word_start, i - word_start);
        if (is_exponent_sign(c, word)) continue;
        const std::optional<Opcode> operation = opcode_of_symbol(c, Notation::rpn);
        if (c != ' ' && !operation) continue;
        if (!word.empty()) writer.write_word(word);
        if (operation) writer.write(*operation);
        word_start = i + 1;
    }
}

}  // namespace velmarin
