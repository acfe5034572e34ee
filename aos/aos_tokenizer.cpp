// The aos tokenizer: one pass over the text, names to their opcode numbers, numbers into cells.
#include "aos/aos_tokenizer.h"

#include "core/opcode.h"
#include "platform/number_text.h"

namespace velmarin {
namespace {

struct Name {
    std::string_view text;
    Opcode code;
};

// The names an aos text may use, lower case only: the functions and the variables.
constexpr std::array<Name, 19> names{{
    {"sin", Opcode::sin}, {"cos", Opcode::cos},   {"tan", Opcode::tan},   {"arctan", Opcode::arctan},
    {"sqr", Opcode::sqr}, {"sqrt", Opcode::sqrt}, {"cube", Opcode::cube}, {"cuberoot", Opcode::cuberoot},
    {"abs", Opcode::abs}, {"sgn", Opcode::sgn},   {"int", Opcode::int_},  {"ln", Opcode::ln},
    {"log", Opcode::log}, {"exp", Opcode::exp},   {"x", Opcode::x},       {"y", Opcode::y},
    {"t", Opcode::t},     {"u", Opcode::u},       {"v", Opcode::v},
}};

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
    for (const Name& name : names) {
        if (word == name.text) {
            append_token(t, name.code);
            return;
        }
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
        switch (text[i]) {
            case '+':
            case '-':
                if (takes_exponent_sign(t.current_word())) {
                    add_to_word(t, i);
                } else {
                    finish_word(t);
                    append_token(t, text[i] == '+' ? Opcode::add : Opcode::sub);
                }
                break;
            case ' ':
                finish_word(t);
                break;
            case '(':
                finish_word(t);
                append_token(t, Opcode::open_paren);
                break;
            case ')':
                finish_word(t);
                append_token(t, Opcode::close_paren);
                break;
            case '*':
                finish_word(t);
                append_token(t, Opcode::mul);
                break;
            case '/':
                finish_word(t);
                append_token(t, Opcode::div);
                break;
            case '^':
                finish_word(t);
                append_token(t, Opcode::pow);
                break;
            default:
                add_to_word(t, i);
                break;
        }
    }
    return t.out;
}

}  // namespace velmarin
