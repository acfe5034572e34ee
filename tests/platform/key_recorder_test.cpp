// The key recorder: over the whole program it keeps each key read, one step a line, and its key
// file plays the same session again; keys a screen dropped or never had are not in it.
#include "platform/key_recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/interactive_screen.h"
#include "platform/key_file.h"
#include "platform/key_script.h"
#include "platform/virtual_screen.h"
#include "settings/main_flow.h"
#include "settings/program.h"
#include "support/recorded_run.h"

namespace velmarin {
namespace {

using testing::RecordedRun;
using testing::run_recorded;

TEST(KeyRecorder, RecordsOneStepALineAndPlaysTheSessionAgain) {
    struct Case {
        std::string_view keys;
        std::string_view record;
    };
    const Case cases[] = {
        {"", ""},
        // The opening screens' keys share a line, the form's run to Esc, and each key on a
        // graph has its own line: tangents, three derivatives and the key back to the form.
        {"aasin x{up}{up}{up}15{esc}tdddd{down}x", "aa\nsin x{up}{up}{up}15{esc}\nt\nd\nd\nd\nd\n{down}x"},
        // { is doubled. A # would begin a comment: it ends the line before instead, and as the
        // very first key, which the title screen takes as any other, it is kept as a blank.
        {"#a{{#x{esc}#q{up}{enter}{esc}", "{space}a\n{{#x{esc}#\nq\n{up}{enter}{esc}"},
        // A restart from the form: the opening screens again on a line of their own.
        {"a {up}{up}{enter}{esc}bb{ins}{^v}2{bs}{del}{^g}{^t}",
         "a{space}\n{up}{up}{enter}{esc}\nbb\n{ins}{^v}2{bs}{del}{^g}{^t}"},
        // A blank in a line stays a blank; at its ends it goes by name, and so survives trimming.
        {"aa {{ x{esc} ", "aa\n{space}{{ x{esc}\n{space}"},
    };
    for (const Case& c : cases) {
        const RecordedRun first = run_recorded(c.keys);
        EXPECT_EQ(first.record, c.record) << c.keys;
        const KeyFile file = key_file_script(recorded_key_file("velmarin", first.record));
        ASSERT_EQ(file.error, "") << c.keys;
        const RecordedRun again = run_recorded(file.script);
        EXPECT_EQ(again.picture.rgb, first.picture.rgb) << c.keys;
        EXPECT_EQ(again.record, first.record) << c.keys;
    }
    EXPECT_EQ(recorded_key_file_header("velmarin"), "# Keys recorded by velmarin " VELMARIN_VERSION "\n");
    EXPECT_EQ(recorded_key_file("velmarin", ""), recorded_key_file_header("velmarin"));
    EXPECT_EQ(recorded_key_file("velmarin", "aa\nx"), recorded_key_file_header("velmarin") + "aa\nx\n");
    EXPECT_EQ(recorded_key_file("velmarin", "aa\nx "),
              recorded_key_file_header("velmarin") + "aa\nx{space}\n");
}

// A screen of typed keys that drops them at a new screen, as the window's does.
class TypedScreen : public InteractiveScreen {
public:
    void type(const std::string& key) { keys_.push(key, {}, false); }

protected:
    double now_s() const override { return 0.0; }
    void present_picture(bool) override {}
    void sleep_until(double, bool) override {}
};

TEST(KeyRecorder, KeepsOnlyTheKeysReadKeyHandedOut) {
    TypedScreen screen;
    KeyRecorder recorder(screen);
    screen.type("a");
    screen.type("b");
    recorder.set_mode(reset_mode);  // a new screen: the keys typed ahead of it are dropped
    recorder.set_mode(text_mode);
    for (int poll = 0; poll < 5; ++poll) EXPECT_EQ(recorder.read_key(), "");
    screen.type("c");
    EXPECT_EQ(recorder.read_key(), "c");
    EXPECT_EQ(recorder.script(), "c");
}

}  // namespace
}  // namespace velmarin
