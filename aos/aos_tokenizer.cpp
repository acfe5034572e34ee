// The aos tokenizer: one pass over the text, names to their opcode numbers, numbers into cells.
#include "aos/aos_tokenizer.h"

#include <optional>

#include "core/opcode.h"
#include "core/opcode_names.h"
#include "platform/number_text.h"

namespace velmarin {
namespace {

// The scan's working state. A word is always a run of consecutive characters of the text
// (every character either joins it or ends it), so it is kept as a view into the text.
struct AosTokenizer {
    std::string_view text;
    CodeTable& code;
    AosTokens out;
    std::size_t word_begin = 0;
    std::size_t word_length = 0;
    int next_position = 1;

    std::string_view current_word() const { return text.substr(word_begin, word_length); }
};

void append_token(AosTokenizer& t, int token) {
    if (t.next_position > token_positions) {
        t.out.overflow = true;
        return;
    }
    t.out.row.tokens.at(t.next_position) = token;
    ++t.next_position;
}

void append_token(AosTokenizer& t, Opcode op) {
    append_token(t, code_of(op));
}

// A name becomes its token; any other word is a number, worth what text_value reads at its start.
void finish_word(AosTokenizer& t) {
    const std::string_view word = t.current_word();
    t.word_length = 0;
    if (word.empty()) return;
    if (const std::optional<Opcode> op = opcode_of_word(word, Notation::aos)) {
        append_token(t, *op);
        return;
    }
    if (t.out.next_cell > cell_count) {
        t.out.overflow = true;
        return;
    }
    t.code.cells.at(t.out.next_cell) = text_value(word);
    append_token(t, push_cell_code(t.out.next_cell));
    ++t.out.next_cell;
}

// A sign joins a word ending in e, as an exponent's sign (2.5e-3), but not the word cube.
bool takes_exponent_sign(std::string_view word) {
    return word.ends_with('e') && !word.ends_with("be");
}

void add_to_word(AosTokenizer& t, std::size_t i) {
    if (t.word_length == 0) t.word_begin = i;
    ++t.word_length;
}

}  // namespace

AosTokens tokenize_aos(std::string_view text, CodeTable& code) {
    AosTokenizer t{text, code, {}};
    for (int c = 1; c <= cell_count; ++c) code.cells.at(c) = 0.0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == '+' || c == '-') && takes_exponent_sign(t.current_word())) {
            add_to_word(t, i);
        } else if (c == ' ') {
            finish_word(t);
        } else if (const std::optional<Opcode> op = opcode_of_symbol(c, Notation::aos)) {
            finish_word(t);
            append_token(t, *op);
        } else {
            add_to_word(t, i);
        }
    }
    return t.out;
}

}  // namespace velmarin
