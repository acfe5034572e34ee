// The notes on a function text: word by word first, then the whole text's two readings compared
// at a few columns of the window, the program's through the real translator and evaluator.
#include "aos/function_notes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "aos/formula.h"
#include "aos/function_words.h"
#include "aos/program_reading.h"
#include "aos/usual_reading.h"
#include "core/evaluator.h"
#include "core/machine.h"
#include "core/plot_state.h"

namespace velmarin {
namespace {

constexpr double same_value_tolerance = 1e-9;  // relative: the two orders may round apart
constexpr double last_column = 640;

std::string quoted(std::string_view text) {
    // Appended: gcc 12 takes "'" + text for an overlapping copy at -O3.
    return std::string("'").append(text).append("'");
}

// The note on one word, or "" for a name or a number written out whole.
std::string word_note(std::string_view word, Notation notation) {
    if (is_name(word, notation) || is_number_word(word)) return {};
    const std::string value = word_value_text(word);
    const std::string_view number = number_prefix(word);
    const std::string_view name = word.substr(number.size());
    if (!number.empty() && is_name(name, notation)) {
        const std::string written = notation == Notation::aos
                                        ? std::string(number) + "*" + std::string(name)
                                        : std::string(number) + " " + std::string(name) + " *";
        return quoted(word) + " reads as " + value + ": write " + written;
    }
    return quoted(word) + " is not a name: it reads as " + value;
}

// The program's value at a column, by the evaluator on a fresh machine; nothing on a domain
// error or NaN.
std::optional<double> program_value(const CodeTable& translated, const FormulaInputs& in) {
    CodeTable code = translated;  // the evaluator writes its results' cells
    RegisterStack stack;
    Memories memories;
    PlotState plot;
    plot.x = in.x;
    plot.last_row = in.y;
    plot.column = in.u;
    plot.last_value = in.v;
    plot.connect_flag = true;
    const double value = evaluate(code, stack, memories, plot);
    if (!plot.connect_flag || std::isnan(value)) return std::nullopt;
    return value;
}

bool same_value(std::optional<double> a, std::optional<double> b) {
    if (!a || !b) return !a && !b;
    if (*a == *b) return true;
    return std::fabs(*a - *b) <= same_value_tolerance * std::max(std::fabs(*a), std::fabs(*b));
}

bool readings_agree(const ProgramReading& program, const Formula& usual, const Settings& s) {
    for (int i = 0; i < note_sample_columns; ++i) {
        const double share = static_cast<double>(i) / (note_sample_columns - 1);
        const FormulaInputs in{s.min_x + (s.max_x - s.min_x) * share, 0.0, last_column * share, 0.0};
        if (!same_value(program_value(program.code, in), formula_value(usual, in))) return false;
    }
    return true;
}

// The note on the whole aos text, or "".
std::string order_note(std::string_view text, const Settings& settings) {
    const ProgramReading program = program_reading(text);
    if (program.kind == ProgramReading::Kind::leftover)
        return quoted(text) + " does not read as one formula: it takes a value left over from before";
    if (program.kind != ProgramReading::Kind::formula) return {};
    const std::optional<Formula> usual = usual_reading(text);
    if (!usual || readings_agree(program, *usual, settings)) return {};
    return quoted(text) + " reads as " + formula_text(program.formula);
}

void add_note(std::vector<std::string>& notes, std::string note) {
    if (!note.empty() && std::find(notes.begin(), notes.end(), note) == notes.end())
        notes.push_back(std::move(note));
}

}  // namespace

std::vector<std::string> function_notes(const Settings& settings) {
    const std::string_view text = settings.function_text;
    std::vector<std::string> notes;
    if (text.find_first_not_of(' ') == std::string_view::npos) return notes;
    for (const TextPiece& piece : text_pieces(text, settings.notation)) {
        if (piece.is_word) add_note(notes, word_note(piece.text, settings.notation));
    }
    if (settings.notation == Notation::aos) add_note(notes, order_note(text, settings));
    return notes;
}

}  // namespace velmarin
