// A run's recorded keys handed on: as a lesson link that types them again or a key file when they
// are too many for one, after a slip as the keys that rebuild the form as it was left, and kept on
// the device as the keys that go on where the student left.
#include "web/shared_lesson.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/key_file.h"
#include "platform/key_recorder.h"
#include "platform/key_script.h"
#include "platform/virtual_screen.h"
#include "settings/main_flow.h"
#include "settings/program.h"
#include "support/recorded_run.h"
#include "web/lesson_link.h"

namespace velmarin {
namespace {

using testing::RecordedRun;
using testing::run_recorded;

// The keys before the slip leave the program waiting on the form; with the Esc again they lead to
// the same error: the form was just as it was left.
TEST(SharedLesson, TheKeysBeforeASlipRebuildTheFormAsItWasLeft) {
    struct Case {
        const char* what;
        std::string_view keys;
        std::string_view mend;
    };
    const Case cases[] = {
        {"a parenthesis never closed", "aasin({esc}", "aasin("},
        {"after a graph, its tangents and a derivative",
         "aax{down}{down}{down}{down}{down}{down}{down}.45{down}.55{esc}tdq2*(x{esc}",
         "aax{down}{down}{down}{down}{down}{down}{down}.45{down}.55{esc}tdq2*(x"},
        {"the highlight moved on from the function", "aax){down}{down}{esc}", "aax){down}{down}"},
        {"after a restart through the opening menu", "a {up}{up}{enter}{esc}bb(){esc}",
         "a{space}{up}{up}{enter}{esc}bb()"},
        {"a # and a { the recorder writes its own way", "#a{{x(){esc}", "{space}a{{x()"},
    };
    for (const Case& c : cases) {
        const RecordedRun slip = run_recorded(c.keys);
        ASSERT_EQ(slip.end, ProgramEnd::function_error) << c.what;
        const std::string mend = script_before_slip(slip.record);
        EXPECT_EQ(mend, c.mend) << c.what;
        EXPECT_EQ(run_recorded(mend).end, ProgramEnd::screen_gone) << c.what;
        const RecordedRun again = run_recorded(mend + "{esc}");
        EXPECT_EQ(again.end, ProgramEnd::function_error) << c.what;
        EXPECT_EQ(again.picture.rgb, slip.picture.rgb) << c.what;
    }
    EXPECT_EQ(script_before_slip(""), "");
}

TEST(SharedLesson, ALinkTypesTheKeysAgainAndALessonTooLongIsAKeyFile) {
    const SharedLesson link = share_lesson("aa\nsin x{up}15{esc}\nt");
    EXPECT_EQ(link.fragment, "#keys=aasin%20x%7Bup%7D15%7Besc%7Dt");
    EXPECT_EQ(link.note, "");
    EXPECT_EQ(link.key_file, "");
    EXPECT_EQ(lesson_from_fragment(link.fragment).script, "aasin x{up}15{esc}t");

    // Each ( takes three characters in a link.
    const std::string parentheses(lesson_link_max_chars / 3 + 1, '(');
    const SharedLesson file = share_lesson("aa\n" + parentheses);
    EXPECT_EQ(file.fragment, "");
    EXPECT_NE(file.note.find("too long for a link"), std::string::npos) << file.note;
    EXPECT_NE(file.note.find(std::to_string(lesson_link_max_chars)), std::string::npos) << file.note;
    EXPECT_EQ(file.key_file, recorded_key_file_header(page_program_name) + "aa\n" + parentheses + "\n");
    const KeyFile read = key_file_script(file.key_file);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.script, "aa" + parentheses);
}

// What is kept goes on to the very picture the run left, as a key file with its comment line; a
// run with no key, one too long to keep, and stored text that is no such file go on to nothing.
TEST(SharedLesson, AKeptRunGoesOnWhereItLeft) {
    struct Case {
        const char* what;
        std::string_view keys;
    };
    const Case cases[] = {
        {"a graph with its tangents and a derivative",
         "aax{down}{down}{down}{down}{down}{down}{down}.45{down}.55{esc}td"},
        {"the form after a graph, mid-edit", "aasin x{esc}q{left}{bs}2{ins}"},
        {"a # and a { the recorder writes its own way", "#a{{x"},
        {"a slip in the function", "aasin({esc}"},
    };
    for (const Case& c : cases) {
        const RecordedRun left = run_recorded(c.keys);
        const std::string kept = kept_run(left.record);
        EXPECT_TRUE(kept.starts_with(recorded_key_file_header(page_program_name))) << c.what;
        const RecordedRun again = run_recorded(script_to_go_on(kept));
        EXPECT_EQ(again.end, left.end) << c.what;
        EXPECT_EQ(again.picture.rgb, left.picture.rgb) << c.what;
    }
    EXPECT_EQ(kept_run(""), "");
    const std::string too_long(kept_run_max_chars + 1, 'x');
    EXPECT_EQ(kept_run(too_long), "");
    EXPECT_EQ(script_to_go_on(too_long), "");
    EXPECT_EQ(script_to_go_on("# Keys recorded by the velmarin web page\naa{dwn}\n"), "");
    EXPECT_EQ(script_to_go_on(""), "");
}

}  // namespace
}  // namespace velmarin
