// What the page says and shows for screen readers, with the whole program run on a virtual
// screen: the watch is told of every key, mode switch and wait, as the page's screen tells it.
#include "web/screen_watch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/key_script.h"
#include "platform/virtual_screen.h"
#include "settings/main_flow.h"
#include "web/graph_words.h"

namespace velmarin {
namespace {

// Stands between the program and its virtual screen: the overrides pass each call on to
// VirtualScreen and tell the watch of it, while the watch's answers are kept in two lists for the
// tests.
class WatchedScreen : public VirtualScreen {
public:
    using VirtualScreen::VirtualScreen;

    // The watch is asked before the key is taken, so said gets an entry even for the wait the
    // script has no key left for. key_read comes before the program acts on the key, so the view
    // is still of the screen on which it was hit.
    std::string read_key() override {
        said.push_back(watch.waiting(view_of(model(), program), program, false));
        std::string key = VirtualScreen::read_key();
        watch.key_read(view_of(model(), program), key);
        return key;
    }
    void set_mode(int mode) override {
        VirtualScreen::set_mode(mode);
        watch.mode_switched();
    }
    void wait_seconds(double seconds) override {
        // The note is taken before the pause, so it tells of the tangent line that stands on the
        // screen during it. program must not be null here.
        tangents.push_back(watch.tangent_shown(*program));
        VirtualScreen::wait_seconds(seconds);
    }

    ScreenWatch watch;
    // Not owned; null until WatchedRun points it at its own Program, which can only be built after
    // the screen.
    const Program* program = nullptr;
    std::vector<std::string> said;  // at each wait for a key, and at the end
    std::vector<TangentNote> tangents;
};

// Runs a whole script in its constructor and keeps the screen and program to be looked at. The
// screen points at the program beside it, so the object must stay where it was built; the
// unique_ptr from watched keeps its address fixed.
struct WatchedRun {
    explicit WatchedRun(const std::vector<std::string>& keys) : screen(keys), program(screen) {
        screen.program = &program;
        const ProgramEnd end = run_program(program);
        // When the keys run out, the unanswered wait has already left its entry. A run that ends
        // by quit or a function error stops without another wait, so its closing words are asked
        // for here, with true as the last argument.
        if (end != ProgramEnd::screen_gone)
            screen.said.push_back(screen.watch.waiting(view_of(screen.model(), &program), &program, true));
    }
    const std::string& last_said() const { return screen.said.back(); }

    // Must be declared before program: members are built in this order, and Program is built on
    // the screen.
    WatchedScreen screen;
    Program program;
};

std::unique_ptr<WatchedRun> watched(std::string_view script) {
    const KeyScript parsed = parse_key_script(script);
    // EXPECT rather than ASSERT, which returns without a value and so does not compile in a
    // function that returns one.
    EXPECT_EQ(parsed.error, "") << script;
    return std::make_unique<WatchedRun>(parsed.keys);
}

// The two a's pass the title and help screens. From f(x), six Downs go over a, b, logic, mode and
// min x to max x, which gets 6.28; the next entry, min y, gets -1, and max y keeps its 1.
const std::string sin_curve = "aasin x{down}{down}{down}{down}{down}{down}6.28{down}-1{esc}";
const std::string to_mode = "aa{down}{down}{down}{down}";  // the calculus mode entry
// Used for the graph's message and for the full list of points. The zero at 2 pi, 6.2832, lies
// just past max x = 6.28 and is still expected.
const std::string sin_points =
    "f(x) = sin x: zeros near 0, 3.1416, 6.2832; maximum 1 near 1.5708; minimum -1 near 4.7124; inflection "
    "near 3.1416.";
// The points of cos x, with no curve name because the words in front differ by use. Its zeros are
// told as the turns of sin x, at pi/2 = 1.5708 and 3 pi/2 = 4.7124.
const std::string cos_points =
    "zeros near 1.5708 and 4.7124, where f has its maximum and its minimum; minimum -1 near 3.1416; "
    "inflections near 1.5708 and 4.7124.";
const std::string form_keys =
    " Up and down arrows move between entries, typing replaces an entry, Enter toggles a choice, Esc draws "
    "the graph.";

TEST(ScreenWatch, SaysWhatChangedAtEachWait) {
    struct Case {
        std::string script;
        std::string said;  // at the last wait
    };
    // Up from f(x) wraps round to quit, so three Ups reach n. A window needs min below max: equal
    // values, y from 0 to 0, are refused. Leaving an edited entry tells its value and then the
    // entry reached. The integral's report carries the program's approximation, 5.01E-01, where
    // the exact value is 0.5.
    const Case cases[] = {
        {"", "The VELMARIN title screen, ver. 1.01. Hit any key to continue."},
        {"a",
         "The help page on entering functions in AOS and in reverse Polish notation; the screen text holds "
         "it row "
         "by row. Hit any key to continue."},
        {"aa", "Settings form. f(x) = x." + form_keys},
        {"aa{down}{down}", "b = 1"},
        {"aa{up}", "quit? no"},
        {to_mode + "{enter}", "integral mode"},
        {to_mode + "{up}{enter}", "rpn logic"},
        {"aa{^v}", "overwrite mode."},
        {"aa{left}", "Editing f(x)."},
        {"aa{down}3", "Editing a."},
        {"aa{down}3.5", ""},  // typing while editing says nothing
        {"aa{down}3.5{down}", "a = 3.5. b = 1"},
        {"aasin x{up}", "f(x) = sin x. quit? no"},
        {"aa{down}5{esc}", "a = 5 is outside the window, 0 to 1."},
        {"aa{down}{down}-2{esc}", "b = -2 is outside the window, 0 to 1."},
        {"aa{down}{down}{down}{down}{down}2{esc}", "The window's min x = 2 is not below its max x = 1."},
        {"aa{down}{down}{down}{down}{down}{down}{down}{down}0{esc}",
         "The window's min y = 0 is not below its max y = 0."},
        {"aa{up}{up}{up}0{esc}", "n = 0 is outside .01 to 320."},
        {sin_curve,
         "Graph drawn: f(x) = sin x, x from 0 to 6.28, y from -1 to 1. " + sin_points +
             " q: back to the form, t: the 1st derivative with tangent lines, any other key: the 1st "
             "derivative. Alt+H: hear the graph."},
        {sin_curve + "d",
         "1st derivative drawn: " + cos_points + " q: back to the form, any other key: the 2nd derivative."},
        {sin_curve + "t", "Tangent lines done. 1st derivative drawn: " + cos_points +
                              " q: back to the form, any other key: the 2nd derivative."},
        {sin_curve + "dd",
         "2nd derivative drawn: zero near 3.1416, where f' has its minimum; minimum -1 near 1.5708; maximum "
         "1 "
         "near 4.7124; inflection near 3.1416. q: back to the form, any other key: the 3rd derivative."},
        {sin_curve + "q", "Settings form. f(x) = sin x." + form_keys},
        {to_mode + "{enter}{esc}",
         "Graph drawn: f(x) = x, x from 0 to 1, y from 0 to 1. f(x) = x: zero near 0. Any key: the integral "
         "from a to b. Alt+H: hear the graph."},
        {to_mode + "{enter}{esc}q",
         "Integral from 0.0000E+00 to 1.0000E+00 is 5.01E-01. Any key: back to the form."},
        {"aa{up}{enter}{esc}", std::string(ended_text)},
        {"aasin({esc}", "error in function sin(. " + std::string(slip_text)},
    };
    for (const Case& c : cases) {
        const auto run = watched(c.script);
        EXPECT_EQ(run->last_said(), c.said) << c.script;
    }
}

// What a curve shows beyond its points: off the window everywhere, leaving it and coming back,
// undefined stretches; and a derivative's zeros where the curve below it turns.
TEST(ScreenWatch, SaysWhereEachCurveIsAndItsPoints) {
    struct Case {
        std::string script;
        std::string said;
    };
    // Both axes run from -2 to 2. The expected points can be worked out by hand: zeros at 0 and
    // either side at sqrt(2) = 1.4142, turns at sqrt(2/3) = 0.8165. The derivative 3x^2-2 reaches
    // the top, 2, at sqrt(4/3) = 1.1547.
    const std::string cubic = "aax^3-2*x{down}{down}{down}{down}{down}-2{down}2{down}-2{down}2{esc}";
    const std::string next =
        " q: back to the form, t: the 1st derivative with tangent lines, any other key: the "
        "1st derivative. Alt+H: hear the graph.";
    // 10*x reaches the top, 1, at 0.1, and 1/x the bottom, -5, at -0.2. For ln x the first column
    // with a positive x is 214 of 640, as -1 + 3 * 214 / 640 = 0.0031, and the curve comes up to
    // -3 at e^-3 = 0.0498. exp x stays under 8 and has no zero, turn or inflection, so no points
    // are told.
    const Case cases[] = {
        {"aa10*x{esc}d",
         "1st derivative drawn: above the window everywhere, at 10. q: back to the form, any other key: the "
         "2nd "
         "derivative."},
        {"aa10*x{esc}",
         "Graph drawn: f(x) = 10*x, x from 0 to 1, y from 0 to 1. f(x) = 10*x: leaves the window above near "
         "0.1; "
         "zero near 0." +
             next},
        {cubic,
         "Graph drawn: f(x) = x^3-2*x, x from -2 to 2, y from -2 to 2. f(x) = x^3-2*x: enters the window "
         "near "
         "-1.7693; leaves the window above near 1.7693; zeros near -1.4142, 0, 1.4142; maximum 1.0887 near "
         "-0.8165; minimum -1.0887 near 0.8165; inflection near 0." +
             next},
        {cubic + "d",
         "1st derivative drawn: enters the window near -1.1547; leaves the window above near 1.1547; zeros "
         "near "
         "-0.8165 and 0.8165, where f has its maximum and its minimum; minimum -2 near 0. q: back to the "
         "form, "
         "any other key: the 2nd derivative."},
        {"aa1/x{down}{down}{down}{down}{down}-1{down}{down}-5{down}5{esc}",
         "Graph drawn: f(x) = 1/x, x from -1 to 1, y from -5 to 5. f(x) = 1/x: leaves the window below near "
         "-0.2; undefined near 0; back near 0.2." +
             next},
        {"aaexp x{down}{down}{down}{down}{down}-2{down}2{down}{down}8{esc}",
         "Graph drawn: f(x) = exp x, x from -2 to 2, y from 0 to 8." + next},
        {"aaln x{down}{down}{down}{down}{down}-1{down}2{down}-3{esc}",
         "Graph drawn: f(x) = ln x, x from -1 to 2, y from -3 to 1. f(x) = ln x: undefined before 0.0031; "
         "enters the window near 0.0498; zero near 1." +
             next},
        // The function's notes, as its entry is left and as its graph opens.
        {"aa2x{down}", "f(x) = 2x. Note: '2x' reads as 2: write 2*x. a = 0"},
        {"aapi*x{esc}",
         "Note: 'pi' is not a name: it reads as 0. Graph drawn: f(x) = pi*x, x from 0 to 1, y from 0 to 1." +
             next},
    };
    for (const Case& c : cases) {
        const auto run = watched(c.script);
        EXPECT_EQ(run->last_said(), c.said) << c.script;
    }
}

// Each wait says only what is new: a second look at the same screen says nothing, and the
// refusal is said on the form drawn again, not the entry's plain value.
TEST(ScreenWatch, SaysNothingTwiceAndTellsARefusalOnlyOnce) {
    // Seven keys make eight waits, the last one unanswered; title, help and form are entries 0 to
    // 2. The refused 5 stays in the entry, so coming back to it reads a = 5 as a plain value.
    const auto run = watched("aa{down}5{esc}{down}{up}");
    const std::vector<std::string>& said = run->screen.said;
    ASSERT_EQ(said.size(), 8u);
    EXPECT_EQ(said[3], "a = 0");
    EXPECT_EQ(said[4], "Editing a.");
    EXPECT_EQ(said[5], "a = 5 is outside the window, 0 to 1.");
    EXPECT_EQ(said[6], "b = 1");
    EXPECT_EQ(said[7], "a = 5");
}

// The program waits once for each tangent line, so the list has one note for each. Columns 42 to
// 597 in steps of 3 make 555 / 3 + 1 = 186, and with x = column / 640 the ends are 0.0656 and
// 0.9328.
TEST(ScreenWatch, TellsTheSlidesStartOnceAndReadsOutEachTangent) {
    const auto run = watched("aax{esc}t");
    const std::vector<TangentNote>& tangents = run->screen.tangents;
    // f = x on the default window: tangents at the columns 42, 45, ..., 597, where 20 < fy < 300.
    ASSERT_EQ(tangents.size(), 186u);
    EXPECT_EQ(tangents.front().said, slide_start_text);
    EXPECT_EQ(tangents.front().readout, "x = 0.0656  f(x) = 0.0656  slope = 1.0000");
    EXPECT_EQ(tangents.back().readout, "x = 0.9328  f(x) = 0.9328  slope = 1.0000");
    for (std::size_t i = 1; i < tangents.size(); ++i) EXPECT_EQ(tangents[i].said, "") << i;
}

TEST(ScreenWatch, NamesThePictureFromTheScreenAndTheSettings) {
    struct Case {
        std::string script;
        std::string name;
    };
    // Two derivatives are joined by "and", while four are told as a range, first to fourth. Once
    // the integral is reported, its text becomes part of the name.
    const Case cases[] = {
        {"", "The VELMARIN title screen"},
        {"aa{down}{down}", "The VELMARIN settings form"},
        {sin_curve, "Graph of f(x) = sin x, x from 0 to 6.28, y from -1 to 1"},
        {sin_curve + "dd",
         "Graph of f(x) = sin x, x from 0 to 6.28, y from -1 to 1, first and second derivative drawn"},
        {sin_curve + "dddd",
         "Graph of f(x) = sin x, x from 0 to 6.28, y from -1 to 1, first to fourth derivative drawn"},
        {to_mode + "{enter}{esc}q",
         "Graph of f(x) = x, x from 0 to 1, y from 0 to 1, the integral shaded: Integral from 0.0000E+00 to "
         "1.0000E+00 is 5.01E-01"},
        {"aasin({esc}", "The graph screen: error in function sin("},
    };
    for (const Case& c : cases) {
        const auto run = watched(c.script);
        EXPECT_EQ(picture_name(view_of(run->screen.model(), &run->program)), c.name) << c.script;
    }
}

// The form is read as its entries, the highlighted one marked, as the editor leaves them.
TEST(ScreenWatch, ReadsTheFormAsItsEntries) {
    // The Left leaves b in the middle of an edit, so its row must show 2.5 as typed.
    const auto run = watched("aa{down}{down}2.5{left}");
    const PageText text = page_text(view_of(run->screen.model(), &run->program));
    const std::vector<std::string> expected = {"f(x) = x",
                                               "a = 0",
                                               "b = 2.5 (highlighted)",
                                               "aos logic",
                                               "derivative mode",
                                               "min x = 0",
                                               "max x = 1",
                                               "min y = 0",
                                               "max y = 1",
                                               "n = 1",
                                               "Return to opening menu? no",
                                               "quit? no",
                                               "insert mode"};
    // Rows past the thirteen expected must be empty; the size check keeps the index inside the
    // list.
    for (std::size_t row = 0; row < text.rows.size(); ++row) {
        EXPECT_EQ(text.rows[row], row < expected.size() ? expected[row] : "") << row;
    }
    EXPECT_EQ(text.picture_name, "The VELMARIN settings form");
}

TEST(ScreenWatch, KeepsTheLastGraphsToneThroughTheForm) {
    // Two derivatives are drawn before q goes back to the form, so the tone kept must be that of
    // order 2, the last curve drawn.
    const auto run = watched(sin_curve + "ddq");
    const std::optional<HeardGraph>& heard = run->screen.watch.heard();
    ASSERT_TRUE(heard.has_value());
    EXPECT_EQ(heard->tone.order, 2);
    EXPECT_EQ(heard->text,
              "Hearing the 2nd derivative of f(x) = sin x: x from 0 to 6.28 in 3 seconds, the pitch low at y "
              "= -1 and "
              "high at y = 1, a tick where it crosses 0.");
    EXPECT_FALSE(watched("aa")->screen.watch.heard().has_value());
}

// Alt+H on a curve with no column on the window says so; Alt+P lists every curve's points.
TEST(ScreenWatch, SaysWhenThereIsNothingToHearAndListsThePoints) {
    // The derivative is 10 at every x while max y is 1. A graph was drawn, so heard has a value,
    // but its silence gives the reason why there is nothing to play.
    const auto flat = watched("aa10*x{esc}d");
    ASSERT_TRUE(flat->screen.watch.heard().has_value());
    EXPECT_EQ(flat->screen.watch.heard()->silence,
              "Nothing to hear: the 1st derivative is above the window everywhere, at 10.");
    EXPECT_EQ(watched(sin_curve)->screen.watch.heard()->silence, "");

    const auto run = watched(sin_curve + "d");
    EXPECT_EQ(points_in_full(run->program), sin_points + " 1st derivative: " + cos_points);
    EXPECT_EQ(points_in_full(watched("aa")->program),
              "No graph stands: its points are told once it is drawn.");
}

TEST(ScreenWatch, SaysTheScreenAgainWhenAsked) {
    struct Case {
        std::string script;
        std::string said;
    };
    // Unlike waiting, say_again tells the state in full even when nothing is new. The cursor
    // counts from 1: typing 1.5 puts it on 4, and Left takes it back to 3.
    const Case cases[] = {
        {"aa{down}{down}", "Settings form, b = 1."},
        {"aa{down}{down}1.5{left}",
         "Settings form, b = 1.5, editing: cursor on character 3 of 10, insert mode."},
        {sin_curve + "t",
         "Graph of f(x) = sin x, x from 0 to 6.28, y from -1 to 1, first derivative drawn. q: back to the "
         "form, any "
         "other key: the 2nd derivative."},
    };
    for (const Case& c : cases) {
        const auto run = watched(c.script);
        EXPECT_EQ(run->screen.watch.say_again(run->screen.model(), &run->program), c.said) << c.script;
    }
}

}  // namespace
}  // namespace velmarin
