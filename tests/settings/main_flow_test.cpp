// The main flow: the range checks made when the form is left, quit, restart, the road to the
// graph and back, and the constant depth of the call stack over many cycles.
#include "settings/main_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "settings_test_support.h"
#include "support/in_process_run.h"

namespace velmarin {
namespace {

using testing::highlighted_entry;
using testing::run_program_with;

constexpr int graph_mode = 9;

// Types each text on its entry (or presses Enter on a toggle), visiting the entries downwards
// from the function entry; the next Down, or the Esc that follows, ends each edit.
std::string typed(std::initializer_list<std::pair<FormEntryId, std::string_view>> values) {
    std::string script;
    int at = 0;
    for (const auto& [entry, text] : values) {
        script += testing::downs(static_cast<int>(entry) - at);
        script += text;
        at = static_cast<int>(entry);
    }
    return script;
}

using E = FormEntryId;

TEST(LeaveSettingsForm, RangeChecksReopenTheFormOnTheirEntry) {
    constexpr std::pair<E, std::string_view> integral{E::calculus_mode, "{enter}"};
    struct Case {
        std::string script;                 // Esc is added
        std::optional<FormEntryId> reopen;  // nullopt: the graph opens
    };
    const Case cases[] = {
        {"", std::nullopt},                    // the defaults go straight to the graph
        {typed({{E::max_x, "0"}}), E::min_x},  // equal limits
        {typed({{E::max_x, "-1"}}), E::min_x},
        {typed({{E::max_y, "0"}}), E::min_y},
        {typed({{E::min_x, "2"}, {E::max_x, "5"}}), E::limit_a},
        {typed({integral, {E::min_x, "2"}, {E::max_x, "5"}}), E::limit_a},  // in integral mode too
        {typed({{E::limit_a, "1"}}), std::nullopt},                         // a at max x, b at max x
        {typed({{E::limit_a, "1"}, {E::limit_b, "0"}}), std::nullopt},      // a > b, both at edges
        {typed({{E::limit_a, "1.5"}}), E::limit_a},
        {typed({{E::limit_a, "-1e-9"}}), E::limit_a},
        {typed({{E::limit_b, "1.0000001"}}), E::limit_b},
        {typed({{E::limit_b, "-1"}}), E::limit_b},
        // a and b are single precision: one typed equal to a window limit is that limit, though
        // its float lies outside; any other value is compared as it is stored.
        {typed({{E::limit_b, ".1"}, {E::max_x, ".1"}}), std::nullopt},
        {typed({{E::limit_b, ".1"}, {E::max_x, ".2"}}), std::nullopt},
        {typed({{E::limit_b, "6.28"}, {E::max_x, "6.28"}}), std::nullopt},
        {typed({{E::limit_b, "3.14159"}, {E::max_x, "3.14159"}}), std::nullopt},
        {typed({{E::limit_a, "-3.2"}, {E::min_x, "-3.2"}, {E::max_x, "3.2"}}), std::nullopt},
        {typed({{E::limit_a, "3.2"}, {E::limit_b, "-3.2"}, {E::min_x, "-3.2"}, {E::max_x, "3.2"}}),
         std::nullopt},
        {typed({{E::limit_a, ".1"}, {E::min_x, ".1"}}), std::nullopt},
        {typed({{E::limit_b, "6.2800007"}, {E::max_x, "6.28"}}), E::limit_b},  // the next float up
        {typed({{E::limit_a, "-3.2000003"}, {E::min_x, "-3.2"}, {E::max_x, "3.2"}}), E::limit_a},
        {typed({{E::limit_a, ".09999999"}, {E::min_x, ".1"}}), E::limit_a},
        {typed({{E::limit_a, "-1e300"}, {E::min_x, "-1e300"}}), E::limit_a},  // no float: -infinity
        // Only the first failing check shows.
        {typed({{E::limit_a, "5"},
                {E::limit_b, "5"},
                {E::min_x, "3"},
                {E::max_x, "3"},
                {E::max_y, "0"},
                {E::pixel_step, "0"}}),
         E::min_x},
        {typed({{E::limit_a, "5"}, {E::limit_b, "5"}, {E::max_y, "0"}, {E::pixel_step, "0"}}), E::min_y},
        {typed({{E::limit_a, "5"}, {E::limit_b, "5"}, {E::pixel_step, "0"}}), E::limit_a},
        {typed({{E::limit_b, "5"}, {E::pixel_step, "0"}}), E::limit_b},
        {typed({{E::pixel_step, "320"}}), std::nullopt},
        {typed({{E::pixel_step, "321"}}), E::pixel_step},
        {typed({{E::pixel_step, "0"}}), E::pixel_step},
        {typed({{E::pixel_step, "-1"}}), E::pixel_step},
        {typed({{E::pixel_step, "0.5"}}), std::nullopt},
        // A step too small for a pass ever to finish is refused; 0.01 is the smallest accepted.
        {typed({{E::pixel_step, ".01"}}), std::nullopt},
        {typed({{E::pixel_step, ".0099"}}), E::pixel_step},
        {typed({{E::pixel_step, "1e-9"}}), E::pixel_step},
        // Integral mode sets n to 1 before its check.
        {typed({integral, {E::pixel_step, "321"}}), std::nullopt},
        {typed({integral, {E::pixel_step, "0"}}), std::nullopt},
        // Infinite limits pass when ordered.
        {typed({{E::max_x, "1e999"}}), std::nullopt},
        {typed({{E::min_x, "1e999"}, {E::max_x, "1e999"}}), E::min_x},
    };
    for (const Case& c : cases) {
        const auto after = run_program_with(c.script + "{esc}");
        EXPECT_EQ(after->end, ProgramEnd::screen_gone) << c.script;
        if (c.reopen) {
            EXPECT_EQ(after->model().mode(), 0) << c.script;
            EXPECT_EQ(highlighted_entry(after->model()), *c.reopen) << c.script;
            // The settings as the form held them before Esc: Down ends the last edit.
            const auto before = run_program_with(c.script + "{down}");
            EXPECT_EQ(after->program.settings, before->program.settings)
                << c.script << ": a failure changes nothing";
        } else {
            EXPECT_EQ(after->model().mode(), graph_mode) << c.script;
        }
    }
}

TEST(LeaveSettingsForm, IntegralModeKeepsTheStepOfOne) {
    // Through the graph (a key after the curve, one after the integral) and back to the form.
    const auto run =
        run_program_with(typed({{E::calculus_mode, "{enter}"}, {E::pixel_step, "7"}}) + "{esc}qq");
    EXPECT_EQ(run->model().mode(), 0);
    EXPECT_EQ(run->program.settings.pixel_step, 1.0);
    EXPECT_EQ(testing::text_at(run->model(), 12, 30, 3), " 1 ");
}

TEST(LeaveSettingsForm, QuitEndsTheProgramOnAClearScreen) {
    for (const std::string script : {"{up}{enter}{esc}", "{up}{enter}{up}{enter}{esc}"}) {
        const auto run = run_program_with(script + "{enter}");
        EXPECT_EQ(run->end, ProgramEnd::quit) << script;
        EXPECT_EQ(run->screen.keys_left(), 1u) << script;
        EXPECT_EQ(run->model().mode(), 0) << script;
        for (int row = 1; row <= text_rows; ++row) {
            EXPECT_EQ(run->model().text_row(row), std::string(text_columns, ' ')) << script;
        }
    }
}

TEST(LeaveSettingsForm, ReturnToOpeningMenuRestartsWithTheDefaults) {
    const std::string changes = typed({{E::function, "sin x"},
                                       {E::limit_a, ".5"},
                                       {E::notation, "{enter}"},
                                       {E::calculus_mode, "{enter}"},
                                       {E::pixel_step, "3"},
                                       {E::return_to_opening_menu, "{enter}"}}) +
                                "{^v}{esc}";
    const auto title = run_program_with(changes);
    EXPECT_EQ(title->model().text_row(2).substr(0, 13), "   Welcome to");

    const auto help = run_program_with(changes + "{enter}");
    EXPECT_EQ(help->model().text_row(2).substr(0, 18), "Enter the function");

    std::string to_form = changes;
    to_form += testing::opening_keys;
    const auto form = run_program_with(to_form);
    const auto fresh = run_program_with("");
    EXPECT_EQ(form->program.settings, Settings{});
    for (int row = 1; row <= text_rows; ++row) {
        EXPECT_EQ(form->model().text_row(row), fresh->model().text_row(row)) << "row " << row;
        for (int col = 1; col <= text_columns; ++col) {
            ASSERT_EQ(form->model().cell(row, col).bg, fresh->model().cell(row, col).bg) << row << "," << col;
        }
    }
}

TEST(MainFlow, AGraphReturnsToTheFormWithTheSettingsUnchanged) {
    const std::string changes =
        typed({{E::function, "x^2"}, {E::limit_a, ".5"}, {E::pixel_step, "2"}}) + "{down}";
    const auto form = run_program_with(changes);
    ASSERT_EQ(highlighted_entry(form->model()), E::return_to_opening_menu);
    const auto back = run_program_with(changes + "{esc}q");
    EXPECT_EQ(back->model().mode(), 0);
    EXPECT_EQ(back->program.settings, form->program.settings);
    EXPECT_EQ(highlighted_entry(back->model()), E::function);
    EXPECT_EQ(testing::text_at(back->model(), 4, 23, 4), "x^2 ");
    EXPECT_EQ(testing::text_at(back->model(), 6, 17, 10), " .5       ");
    EXPECT_EQ(testing::text_at(back->model(), 12, 30, 3), " 2 ");
}

// Counts the graphs opened and notes how deep the stack stands whenever a key is read.
class DepthScreen : public VirtualScreen {
public:
    void set_mode(int mode) override {
        if (mode == graph_mode) ++graphs;
        VirtualScreen::set_mode(mode);
    }
    std::string read_key() override {
        const volatile char marker = 0;
        const auto here = reinterpret_cast<std::uintptr_t>(&marker);
        lowest = std::min(lowest, here);
        highest = std::max(highest, here);
        return VirtualScreen::read_key();
    }

    int graphs = 0;
    std::uintptr_t lowest = std::numeric_limits<std::uintptr_t>::max();
    std::uintptr_t highest = 0;
};

TEST(MainFlow, TenThousandGraphsAndRestartsKeepTheStackFlat) {
    constexpr int cycles = 10000;
    // Every read of a key, on any screen, lies within this many bytes of every other: a flow
    // that recursed would sink by at least a frame per cycle.
    constexpr std::uintptr_t stack_spread_bytes = 64 * 1024;
    DepthScreen screen;
    testing::push_script(screen, testing::opening_keys);
    for (int i = 0; i < cycles; ++i) {
        // n = 320 keeps each curve to three columns; q leaves the graph, the menu toggle restarts.
        testing::push_script(screen, "{up}{up}{up}320{esc}q{up}{up}{enter}{esc}");
        testing::push_script(screen, testing::opening_keys);
    }
    const auto program = std::make_unique<Program>(screen);
    EXPECT_EQ(run_program(*program), ProgramEnd::screen_gone);
    EXPECT_EQ(screen.graphs, cycles);
    EXPECT_EQ(program->settings, Settings{});
    EXPECT_LT(screen.highest - screen.lowest, stack_spread_bytes);
}

std::string text_layer(const DisplayModel& model) {
    std::string text;
    for (int row = 1; row <= text_rows; ++row) text += model.text_row(row) + '\n';
    return text;
}

// The whole road as the headless runner takes it, from the title screen on.
TEST(MainFlowReplay, WalksTheWholeRoad) {
    const std::string form_of_defaults = text_layer(run_program_with("")->model());
    struct Case {
        std::string script;
        ProgramEnd end;
        std::string text;
    };
    const Case cases[] = {
        {"{enter}{enter}{esc}q", ProgramEnd::screen_gone, form_of_defaults},  // the default graph and back
        {"{enter}{enter}{up}{enter}{up}{enter}{esc}", ProgramEnd::quit, text_layer(DisplayModel{})},
        {"{enter}{enter}{up}{up}{enter}{esc}{enter}{enter}", ProgramEnd::screen_gone, form_of_defaults},
    };
    for (const Case& c : cases) {
        const auto run = testing::run_in_process(c.script);
        EXPECT_FALSE(run->hung()) << c.script;
        EXPECT_EQ(run->end, c.end) << c.script;
        EXPECT_EQ(run->screen.keys_left(), 0u) << c.script << ": keys left unused";
        EXPECT_EQ(text_layer(run->model()), c.text) << c.script;
    }
}

}  // namespace
}  // namespace velmarin
