// Shared set-up of the settings tests: the whole program or the form alone on a virtual screen,
// driven by a key script in the runner's syntax, and readers for what the form shows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/key_script.h"
#include "platform/virtual_screen.h"
#include "settings/form_entries.h"
#include "settings/main_flow.h"
#include "settings/settings_form.h"

namespace velmarin {

// Settings in failure messages, field by field.
inline void PrintTo(const Settings& s, std::ostream* out) {
    *out << "{function \"" << s.function_text << "\", " << (s.notation == Notation::aos ? "aos" : "rpn")
         << ", " << (s.calculus_mode == CalculusMode::derivative ? "derivative" : "integral") << ", x "
         << s.min_x << " to " << s.max_x << ", y " << s.min_y << " to " << s.max_y << ", a " << s.limit_a
         << ", b " << s.limit_b << ", n " << s.pixel_step << ", "
         << (s.typing_mode == TypingMode::insert ? "insert" : "overwrite") << ", menu "
         << s.return_to_opening_menu << ", quit " << s.quit_requested << "}";
}

}  // namespace velmarin

namespace velmarin::testing {

// The keys that end the title screen and the help page.
inline constexpr std::string_view opening_keys = "{enter}{enter}";

inline void push_script(VirtualScreen& screen, std::string_view script) {
    const KeyScript parsed = parse_key_script(script);
    EXPECT_EQ(parsed.error, "") << script;
    for (const std::string& key : parsed.keys) screen.push_key(key);
}

// `count` presses of Down: from the function entry, the way to the entry of that order - 1.
inline std::string downs(int count) {
    std::string script;
    for (int i = 0; i < count; ++i) script += "{down}";
    return script;
}

inline std::string downs_to(FormEntryId entry) {
    return downs(static_cast<int>(entry));
}

// The whole program, from its first screen, until it ends or asks for a key beyond the script.
struct ProgramRun {
    explicit ProgramRun(std::string_view script) : program(screen) {
        push_script(screen, opening_keys);
        push_script(screen, script);
        end = run_program(program);
    }
    const DisplayModel& model() const { return screen.model(); }

    VirtualScreen screen;
    Program program;
    ProgramEnd end = ProgramEnd::screen_gone;
};

inline std::unique_ptr<ProgramRun> run_program_with(std::string_view script) {
    return std::make_unique<ProgramRun>(script);
}

// The form alone, drawn on the text screen as the main flow opens it, with the given settings.
// left_form says whether Esc ended it before the script did.
struct FormRun {
    FormRun(std::string_view script, Settings start, FormEntryId entry = FormEntryId::function)
        : settings(start) {
        push_script(screen, script);
        screen.set_mode(0);
        screen.set_text_color(normal_colors.fg, normal_colors.bg);
        try {
            draw_settings_form(screen, settings, entry, shown);
            left_form = true;
        } catch (const ScreenGone&) {
            left_form = false;
        }
    }
    const DisplayModel& model() const { return screen.model(); }

    VirtualScreen screen;
    Settings settings;
    ScreenRecord shown;
    bool left_form = false;
};

// The screen text from (row, column) on, `width` characters.
inline std::string text_at(const DisplayModel& model, int row, int column, int width) {
    return model.text_row(row).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(width));
}

inline std::string padded(std::string text, int width) {
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

// The entry whose first cell is not in the normal colours' red: highlighted or under the
// editor's cursor. nullopt when none is, or when more than one is.
inline std::optional<FormEntryId> highlighted_entry(const DisplayModel& model) {
    std::optional<FormEntryId> found;
    int count = 0;
    for (const FormEntry& entry : form_entries) {
        if (model.cell(entry.row, entry.column).bg != normal_colors.bg) {
            found = entry.id;
            ++count;
        }
    }
    return count == 1 ? found : std::nullopt;
}

}  // namespace velmarin::testing
