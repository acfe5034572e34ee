// The words the page says when the program waits: the form's entries and choices, a refused
// entry, each step of a graph and the key that takes the next, an error, the end.
#include "web/announcer.h"

#include <array>
#include <cstddef>

#include "aos/function_notes.h"
#include "settings/main_flow.h"
#include "web/graph_words.h"

namespace velmarin {
namespace {

// The number an entry shows, or "blank".
std::string number_at(const ScreenView& form, FormEntryId entry) {
    const std::string& value = form.value(entry);
    return value.empty() ? "blank" : value;
}

// A cleared entry still gives a whole phrase, its name followed by " = blank".
std::string named_number(const ScreenView& form, FormEntryId entry) {
    return std::string(entry_name(entry)) + " = " + number_at(form, entry);
}

// What the graph's next key does, at each step of it.
std::string next_keys(const ScreenView& view, const Program* program) {
    // This test comes first because an integral report or the 4th derivative ends the series: the
    // line after it would otherwise offer a 5th. With 2 derivatives drawn, that line names number
    // 3.
    if (!view.integral_report.empty() || view.derivatives == 4) return "Any key: back to the form.";
    if (view.derivatives > 0) {
        return "q: back to the form, any other key: the " + ordinal(view.derivatives + 1) + " derivative.";
    }
    // Without the program the calculus mode is unknown, so the words promise neither an integral
    // nor a derivative.
    if (program == nullptr) return "Press a key to go on.";
    if (program->settings.calculus_mode == CalculusMode::integral)
        return "Any key: the integral from a to b.";
    return "q: back to the form, t: the 1st derivative with tangent lines, any other key: the 1st "
           "derivative.";
}

// A finished integral is told by its report alone, whatever the derivative count; otherwise the
// count decides between the first graph (0) and a derivative.
std::string graph_step(const Moment& now, const Program* program) {
    const ScreenView& view = now.view;
    if (!view.integral_report.empty()) return view.integral_report + ". " + next_keys(view, program);
    const int curve = view.derivatives;
    // Without a program the news is empty, and both sentences below then drop their part for it,
    // punctuation included.
    const std::string news = program != nullptr ? curve_news(*program, curve) : std::string{};
    if (curve == 0) {
        return "Graph drawn: " + view.legend + ", " + window_reading(view) + ". " +
               (news.empty() ? "" : view.legend + ": " + news + ". ") + next_keys(view, program) +
               " Alt+H: hear the graph.";
    }
    std::string said = now.tangents_shown ? "Tangent lines done. " : "";
    return said + ordinal(curve) + " derivative drawn" + (news.empty() ? "" : ": " + news) + ". " +
           next_keys(view, program);
}

// Also used by description() for an error screen whose moment is not marked as ended, so both give
// the same words.
std::string ended(const ScreenView& view) {
    if (view.kind == ScreenKind::function_error) {
        return "error in function " + view.error_text + ". " + std::string(slip_text);
    }
    return std::string(ended_text);
}

std::string title_screen(const ScreenView& view) {
    return "The VELMARIN title screen, " + view.version + ". Hit any key to continue.";
}

constexpr std::string_view help_page =
    "The help page on entering functions in AOS and in reverse Polish notation; the screen text "
    "holds it row by row. Hit any key to continue.";

// Said only on arrival at the form; moves within it go through form_change(), which leaves these
// words out.
constexpr std::string_view form_keys =
    "Up and down arrows move between entries, typing replaces an entry, Enter toggles a choice, Esc draws "
    "the graph.";

// Expects both moments to show the form, as announcement() ensures. A refusal outranks a move to
// another entry, and a move outranks changes within one entry; the result is empty when none of
// these happened.
std::string form_change(const Moment& before, const Moment& now, const Program* program) {
    const ScreenView& was = before.view;
    const ScreenView& is = now.view;
    if (!is.entry) return {};
    // An Esc that was counted without a mode switch is taken as refused. Escapes going from 2 to 3
    // while the switches stay at 5 is a refusal; switches going from 5 to 6 is not.
    const bool refused =
        now.escapes_on_form > before.escapes_on_form && now.mode_switches == before.mode_switches;
    if (refused) return refusal(is, *is.entry);
    if (is.entry != was.entry) {
        // An edit just ended: the value it left, then the entry reached.
        std::string said;
        // The old view tells whether an edit was open, but the value comes from the new view, as
        // it stands after the edit. Passing over an entry without editing it reads only the entry
        // reached.
        if (was.entry && was.edit_position > 0) said = entry_reading(*was.entry, is.value(*was.entry)) + ". ";
        const std::string note = function_note(before, now, program);
        if (!note.empty()) said += note + " ";
        return said + entry_reading(*is.entry, is.entry_text);
    }
    std::string said;
    const auto add = [&said](const std::string& text) { said += (said.empty() ? "" : " ") + text; };
    if (is.typing_mode != was.typing_mode) add(is.typing_mode + " mode.");
    // Only entries that are not editable are read again when their text changes, so typing into an
    // editable one does not repeat the whole value at each key.
    if (!is_editable(form_entry(*is.entry).kind) && is.entry_text != was.entry_text) {
        add(entry_reading(*is.entry, is.entry_text));
    }
    // Only the step from 0 to a positive position counts: a cursor moving from 1 to 2 is not
    // announced again.
    if (is.edit_position > 0 && was.edit_position == 0)
        add("Editing " + std::string(entry_name(*is.entry)) + ".");
    return said;
}

}  // namespace

// Gives the notes on two occasions: when an edit of the function is left for another entry, and
// when the first graph opens. form_change() covers the first and announcement() the second.
std::string function_note(const Moment& before, const Moment& now, const Program* program) {
    if (program == nullptr || now.ended) return {};
    const ScreenView& was = before.view;
    const ScreenView& is = now.view;
    const bool left_function = was.kind == ScreenKind::form && is.kind == ScreenKind::form &&
                               was.entry == FormEntryId::function && was.edit_position > 0 &&
                               is.entry != FormEntryId::function;
    // The old screen must not be a graph, or the notes would come back with later graph steps.
    const bool graph_opened = is.kind == ScreenKind::graph && was.kind != ScreenKind::graph &&
                              is.derivatives == 0 && is.integral_report.empty();
    if (!left_function && !graph_opened) return {};
    std::string said;
    // Two notes A and B come out as "Note: A; B."
    for (const std::string& note : function_notes(program->settings))
        said += (said.empty() ? "" : "; ") + note;
    return said.empty() ? said : "Note: " + said + ".";
}

std::string refusal(const ScreenView& form, FormEntryId entry) {
    switch (entry) {
        case FormEntryId::min_x:
        case FormEntryId::min_y: {
            const FormEntryId max = entry == FormEntryId::min_x ? FormEntryId::max_x : FormEntryId::max_y;
            return "The window's " + named_number(form, entry) + " is not below its " +
                   named_number(form, max) + ".";
        }
        // Both limits lie on the x axis, so each is held against min_x and max_x.
        case FormEntryId::limit_a:
        case FormEntryId::limit_b:
            return named_number(form, entry) + " is outside the window, " +
                   number_at(form, FormEntryId::min_x) + " to " + number_at(form, FormEntryId::max_x) + ".";
        case FormEntryId::pixel_step:
            return named_number(form, entry) + " is outside " + spoken_number(smallest_pixel_step) + " to " +
                   spoken_number(largest_pixel_step) + ".";
        // The text shown belongs to the form's current entry, so a caller must pass that entry
        // here, as form_change() does.
        default:
            return entry_reading(entry, form.entry_text);
    }
}

// Tells what changed between two moments, and gives an empty string when there is nothing new to
// say. The end is tested first, so it is said once and no screen is announced over it.
std::string announcement(const Moment& before, const Moment& now, const Program* program) {
    if (now.ended) return before.ended ? std::string{} : ended(now.view);
    const ScreenView& view = now.view;
    // After an ended moment even a screen of the same kind counts as new and is introduced in
    // full.
    const bool same_screen = before.view.kind == view.kind && !before.ended;
    switch (view.kind) {
        case ScreenKind::title:
            return same_screen ? std::string{} : title_screen(view);
        case ScreenKind::help:
            return same_screen ? std::string{} : std::string(help_page);
        case ScreenKind::form:
            if (same_screen) return form_change(before, now, program);
            return "Settings form. " +
                   (view.entry ? entry_reading(*view.entry, view.entry_text) + ". " : "") +
                   std::string(form_keys);
        case ScreenKind::graph:
            if (same_screen && before.view == view) return {};
            if (const std::string note = function_note(before, now, program); !note.empty())
                return note + " " + graph_step(now, program);
            return graph_step(now, program);
        default:
            return {};
    }
}

// Needs no earlier moment: it words the present state, so asking twice in the same state gives the
// same answer, where announcement() would fall silent.
std::string description(const Moment& now, const Program* program) {
    if (now.ended) return ended(now.view);
    const ScreenView& view = now.view;
    switch (view.kind) {
        case ScreenKind::title:
            return title_screen(view);
        case ScreenKind::help:
            return std::string(help_page);
        case ScreenKind::form: {
            if (!view.entry) return "Settings form.";
            std::string said = "Settings form, " + entry_reading(*view.entry, view.entry_text);
            // Position 0 means no edit is open. Position 3 in a text of five characters reads
            // "cursor on character 3 of 5".
            if (view.edit_position > 0) {
                said += ", editing: cursor on character " + std::to_string(view.edit_position) + " of " +
                        std::to_string(view.entry_text.size()) + ", " + view.typing_mode + " mode";
            }
            return said + ".";
        }
        case ScreenKind::graph:
            return picture_name(view) + ". " + next_keys(view, program);
        case ScreenKind::drawing:
            return "The graph is being drawn.";
        case ScreenKind::function_error:
            return ended(view);
        default:
            return picture_name(view) + ".";
    }
}

}  // namespace velmarin
