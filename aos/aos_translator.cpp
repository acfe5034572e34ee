// The aos translator: reduces the token row group by group into codes, each result stored in a
// fresh cell whose reference takes the operation's place in the row, then tidies the codes.
#include "aos/aos_translator.h"

#include <initializer_list>

#include "aos/aos_tokenizer.h"
#include "core/opcode.h"

namespace velmarin {
namespace {

// Written over a row position whose token has been used up; no token has this code.
constexpr int consumed = 99;
// The whole row is reduced as the group between these two bounds; 101 is never read.
constexpr int row_left = 0;
constexpr int row_right = token_positions + 1;

constexpr int open_paren = code_of(Opcode::open_paren);
constexpr int close_paren = code_of(Opcode::close_paren);

constexpr bool is_function(int token) {
    return token >= code_of(Opcode::sin) && token <= code_of(Opcode::exp);
}

// The working state of one translation.
struct AosTranslation {
    AosTokenRow& row;
    CodeTable& code;
    int next_cell = 1;  // goes on from the tokenizer's count
    int next_code = 1;  // the position emit writes next
};

int token_at(const AosTranslation& t, int position) {
    return t.row.tokens.at(position);
}

// Position 0 is the sentinel: it holds 0 for good, and what a step would write there is dropped.
void set_token(AosTranslation& t, int position, int token) {
    if (position != row_left) t.row.tokens.at(position) = token;
}

// The nearest position at or below p that is not consumed; position 0 never is.
int left_operand(const AosTranslation& t, int p) {
    while (p > row_left && token_at(t, p) == consumed) --p;
    return p;
}

// The nearest position at or above p that is not consumed, or position 100, whatever it holds.
int right_operand(const AosTranslation& t, int p) {
    while (p < token_positions && token_at(t, p) == consumed) ++p;
    return p;
}

void emit(AosTranslation& t, int code) {
    t.code.codes.at(t.next_code) = static_cast<std::int16_t>(code);
    ++t.next_code;
}

// One reduction: emits its codes and store k, k being next_cell, and returns k. Returns 0 and
// emits nothing when the codes would run past position 100 or k past cell 50.
int reduce(AosTranslation& t, std::initializer_list<int> codes) {
    const int k = t.next_cell;
    const int last_code = t.next_code + static_cast<int>(codes.size());
    if (k > cell_count || last_code > code_positions) return 0;
    for (const int c : codes) emit(t, c);
    emit(t, store_cell_code(k));
    ++t.next_cell;
    return k;
}

// A pass over j = first to last (fixed at the start); step(j) reduces at j and is false when a
// table would overflow.
template <typename Step>
bool run_pass(int first, int last, Step step) {
    for (int j = first; j <= last; ++j) {
        if (!step(j)) return false;
    }
    return true;
}

// Reduces the group between left and right (exclusive), one kind of operation per pass, in the
// order that fixes how tightly each binds. False when a table would overflow.
bool reduce_group(AosTranslation& t, int left, int right) {
    // A two-operand operator at j: L holds the result, j and R are used up. Products,
    // quotients and sums share this; powers leave their result at j instead.
    const auto two_operand = [&t](int j) {
        const int l = left_operand(t, j - 1);
        const int r = right_operand(t, j + 1);
        const int k = reduce(t, {token_at(t, l), token_at(t, r), token_at(t, j)});
        if (k == 0) return false;
        set_token(t, l, push_cell_code(k));
        set_token(t, r, consumed);
        set_token(t, j, consumed);
        return true;
    };

    // 1: powers, grouping from the left.
    const bool powers = run_pass(left + 2, right - 2, [&t](int j) {
        if (token_at(t, j) != code_of(Opcode::pow)) return true;
        const int l = left_operand(t, j - 1);
        const int r = right_operand(t, j + 1);
        const int k = reduce(t, {token_at(t, l), token_at(t, r), code_of(Opcode::pow)});
        if (k == 0) return false;
        set_token(t, l, consumed);
        set_token(t, r, consumed);
        set_token(t, j, push_cell_code(k));
        return true;
    });
    if (!powers) return false;

    // 2: sqr and cube after their operand.
    const bool after = run_pass(left + 2, right - 1, [&t](int j) {
        const int token = token_at(t, j);
        if (token != code_of(Opcode::sqr) && token != code_of(Opcode::cube)) return true;
        const int l = left_operand(t, j - 1);
        const int k = reduce(t, {token_at(t, l), token});
        if (k == 0) return false;
        set_token(t, l, push_cell_code(k));
        set_token(t, j, consumed);
        return true;
    });
    if (!after) return false;

    // 3: functions before their operand, from left to right.
    const bool before = run_pass(left + 1, right - 2, [&t](int j) {
        const int token = token_at(t, j);
        if (!is_function(token)) return true;
        const int r = right_operand(t, j + 1);
        const int k = reduce(t, {token_at(t, r), token});
        if (k == 0) return false;
        set_token(t, j, push_cell_code(k));
        set_token(t, r, consumed);
        return true;
    });
    if (!before) return false;

    // 4: a minus sign, only as the first token of the group.
    if (token_at(t, left + 1) == code_of(Opcode::sub)) {
        const int r = right_operand(t, left + 2);
        const int k = reduce(t, {token_at(t, r), code_of(Opcode::chs)});
        if (k == 0) return false;
        set_token(t, r, consumed);
        set_token(t, left + 1, push_cell_code(k));
    }

    // 5, 6, 7: all products, then all quotients, then sums and differences from the left.
    const auto pass_of = [&](auto matches) {
        return run_pass(left + 2, right - 2,
                        [&](int j) { return !matches(token_at(t, j)) || two_operand(j); });
    };
    return pass_of([](int token) { return token == code_of(Opcode::mul); }) &&
           pass_of([](int token) { return token == code_of(Opcode::div); }) &&
           pass_of([](int token) { return token == code_of(Opcode::add) || token == code_of(Opcode::sub); });
}

// The parenthesised groups, taking each ")" from left to right with the nearest "(" before it
// that is not yet used up, so inner groups come first; then the whole row. False on a ")" with
// no partner, on empty parentheses, and when a table would overflow.
bool reduce_row(AosTranslation& t) {
    for (int e = 1; e <= token_positions; ++e) {
        if (token_at(t, e) != close_paren) continue;
        int open = e - 1;
        while (open > row_left && token_at(t, open) != open_paren) --open;
        if (open == row_left || open == e - 1) return false;
        set_token(t, open, consumed);
        set_token(t, e, consumed);
        // A group of one position leaves its token where it is, for the enclosing group.
        if (open != e - 2 && !reduce_group(t, open, e)) return false;
    }
    return reduce_group(t, row_left, row_right);
}

// Positions from..last take the codes of from + by..last + by; the positions after last keep theirs.
void shift_down(std::array<std::int16_t, code_positions + 1>& codes, int from, int last, int by) {
    for (int q = from; q <= last; ++q) codes.at(q) = codes.at(q + by);
}

}  // namespace

void tidy_code(std::array<std::int16_t, code_positions + 1>& codes) {
    const auto at = [&codes](int position) { return static_cast<int>(codes.at(position)); };
    const auto same_cell_push = [&at](int store_position, int position) {
        const int store = at(store_position);
        return is_store_cell(store) && at(position) == push_cell_code(cell_of(store));
    };

    // 1: a store directly followed by the push of the same cell is no work at all.
    for (int r = 1; r <= code_positions - 1; ++r) {
        if (same_cell_push(r, r + 1)) shift_down(codes, r, code_positions - 2, 2);
    }

    // 2: store k, operand, push k, op: the result is still in R1 under the operand, so the
    // store and the push go; sub and div exchange the two first.
    for (int r = 1; r <= code_positions - 3; ++r) {
        if (!same_cell_push(r, r + 2)) continue;
        const int op = at(r + 3);
        if (op == code_of(Opcode::add) || op == code_of(Opcode::mul)) {
            codes.at(r) = codes.at(r + 1);
            shift_down(codes, r + 1, code_positions - 2, 2);
        } else if (op == code_of(Opcode::sub) || op == code_of(Opcode::div)) {
            codes.at(r) = codes.at(r + 1);
            codes.at(r + 1) = code_of(Opcode::exch);
            shift_down(codes, r + 2, code_positions - 1, 1);
        }
    }

    // 3: the store of the final result, just before the first end, is never read.
    for (int r = 1; r <= code_positions - 1; ++r) {
        if (at(r) != code_of(Opcode::end)) continue;
        if (r > 1 && is_store_cell(at(r - 1))) codes.at(r - 1) = code_of(Opcode::end);
        break;
    }
}

void report_function_error(ScreenServices& screen, std::string_view text) {
    screen.print_text("error in function");
    screen.print_text(text);
    screen.new_line();
}

bool translate_aos(std::string_view text, CodeTable& code, ScreenServices& screen) {
    code.codes.fill(code_of(Opcode::end));
    AosTokens tokens = tokenize_aos(text, code);
    if (tokens.overflow) {
        report_function_error(screen, text);
        return false;
    }
    AosTokenRow& row = tokens.row;

    // A single token (or none) is copied as it stands, unchecked.
    if (row.tokens.at(2) == 0) {
        code.codes.at(1) = static_cast<std::int16_t>(row.tokens.at(1));
        return true;
    }

    AosTranslation t{row, code, tokens.next_cell};
    if (!reduce_row(t)) {
        report_function_error(screen, text);
        return false;
    }
    tidy_code(code.codes);

    // An unclosed "(" that an operation took as its operand.
    for (int r = 1; r <= code_positions; ++r) {
        if (code.codes.at(r) == open_paren) {
            report_function_error(screen, text);
            return false;
        }
    }
    return true;
}

}  // namespace velmarin
