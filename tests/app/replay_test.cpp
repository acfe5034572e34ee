// The headless runner as its users drive it, run inside the test on key scripts through the
// opening screens: checked from the files it writes, its end lines and its usage errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/replay_support.h"

namespace velmarin {
namespace {

namespace fs = std::filesystem;

using testing::pixel_at;
using testing::read_file;
using testing::read_lines;
using testing::read_png;
using testing::replay;

using testing::RunResult;

// Runs the replay program in-process on argument lists and checks its exit status, its two output
// streams and the files it leaves, read back as text, bytes or pixels. In these tests status 0
// goes with a completed run, 1 with an output file that could not be written and 2 with a usage
// error found before the run. Paths come from file(), and runs within one test often reuse a name,
// so a test must read a result before the next run overwrites it.
class Replay : public testing::ReplayFolder {};

// The RGB bytes of the PC text colours 1, 11 and 14, the numbers the title screen passes to
// set_text_color. Pixels are compared with them exactly, with no tolerance.
const std::array<std::uint8_t, 3> blue{0x00, 0x00, 0xAA};
const std::array<std::uint8_t, 3> light_cyan{0x55, 0xFF, 0xFF};
const std::array<std::uint8_t, 3> yellow{0xFF, 0xFF, 0x55};

// With no keys the run stops at the program's first wait, so the text, the trace and the picture
// all describe the same untouched title screen.
TEST_F(Replay, EmptyScriptWaitsOnTheTitleScreen) {
    const RunResult run = replay(
        {"--keys", "", "--text", file("t.txt"), "--trace", file("trace.txt"), "--png", file("title.png")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "end: waiting\n");
    EXPECT_EQ(run.err, "");

    const std::vector<std::string> text = read_lines(file("t.txt"));
    // The size is asserted, not just expected, because the lines below index into the vector.
    ASSERT_EQ(text.size(), 25u);
    for (const std::string& line : text) EXPECT_EQ(line.size(), 80u);
    // Rows are padded with blanks to the full width: 13 characters of text and 67 blanks make 80.
    // The padding also hides the prompt's own trailing blank, which shows only in the trace.
    EXPECT_EQ(text[1], "   Welcome to" + std::string(67, ' '));
    EXPECT_EQ(text[4].substr(0, 32), "                       VELMARIN ");
    EXPECT_EQ(text[18], "Hit any key to continue..." + std::string(54, ' '));

    const std::vector<std::string> trace = read_lines(file("trace.txt"));
    // Without this check begin() + 8 could run past the end of a short trace.
    ASSERT_GE(trace.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + 8),
              (std::vector<std::string>{"set_mode 2", "set_mode 0", "set_text_color 11 1", "clear_screen",
                                        "move_cursor 2 1", "print_text \"   Welcome to\"", "new_line",
                                        "set_text_color 14 -"}));
    EXPECT_EQ(trace.back(), "print_text \"Hit any key to continue... \"");  // the wait itself leaves no line

    // The picture: blue behind everything, the title in yellow, the rest in light cyan.
    const RgbImage picture = read_png(file("title.png"));
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 350);
    int yellow_in_title = 0;
    int cyan_in_welcome = 0;
    // 80 by 25 cells on 640 by 350 pixels gives cells of 8 by 14, the factors used below to turn
    // rows and columns into pixels.
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            const auto rgb = pixel_at(picture, x, y);
            // An assertion stops at the first wrong pixel; an expectation could report up to
            // 224000 of them.
            ASSERT_TRUE(rgb == blue || rgb == light_cyan || rgb == yellow) << x << "," << y;
            // The fifth text row covers y from 56 to 69, and the eight letters of the title start
            // after 23 blanks, so x runs from 184 to 247.
            const bool title_cells = y >= 4 * 14 && y < 5 * 14 && x >= 23 * 8 && x < 31 * 8;
            if (rgb == yellow) {
                ASSERT_TRUE(title_cells) << x << "," << y;
                ++yellow_in_title;
            }
            // The second text row, y from 14 to 27, and its first 13 columns, the length of "
            // Welcome to".
            if (rgb == light_cyan && y >= 14 && y < 28 && x < 13 * 8) ++cyan_in_welcome;
        }
    }
    // The loop alone would pass on a picture that is blue throughout; these counts make sure both
    // texts were really drawn.
    EXPECT_GT(yellow_in_title, 100);
    EXPECT_GT(cyan_in_welcome, 100);
    // The cursor waits after the prompt's trailing blank: an underline in column 28 of row 19.
    EXPECT_EQ(pixel_at(picture, 27 * 8 + 3, 18 * 14 + 13), light_cyan);
    // The same column near the top of the cell is still background, so the cursor is a line at the
    // foot of the cell and not a full block.
    EXPECT_EQ(pixel_at(picture, 27 * 8 + 3, 18 * 14 + 2), blue);
}

TEST_F(Replay, AnyKeyLeadsToTheHelpPage) {
    // One key in each of three spellings: a plain character, a named key and the doubled brace
    // that stands for a single one. Each must count as exactly one key press, or the run would not
    // stop on the help page.
    for (const std::string& script : {std::string("a"), std::string("{up}"), std::string("{{")}) {
        const RunResult run =
            replay({"--keys", script, "--text", file("t.txt"), "--trace", file("trace.txt")});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "end: waiting\n") << script;
        const std::vector<std::string> text = read_lines(file("t.txt"));
        ASSERT_EQ(text.size(), 25u);
        EXPECT_EQ(text[1].substr(0, 66), "Enter the function in AOS notation using lower case letters only. ")
            << script;
        EXPECT_EQ(text[21].substr(0, 27), "Hit any key to continue... ") << script;
    }
    const std::string trace = read_file(file("trace.txt"));  // of the last script, {{
    EXPECT_NE(trace.find("\nread_key \"{\"\n"), std::string::npos);
    EXPECT_EQ(replay({"--keys", "{up}", "--trace", file("trace.txt")}).status, 0);
    // The up key reaches the program as a PC extended key, a zero followed by H, and the trace
    // writes the zero as an escape.
    EXPECT_NE(read_file(file("trace.txt")).find("\nread_key \"\\0H\"\n"), std::string::npos);
}

// The whole trace of both opening screens, against the one reviewed by eye. When they differ the
// actual trace is kept in the test's working folder for a person to compare.
TEST_F(Replay, OpeningScreensTraceMatchesTheReviewedOne) {
    const RunResult run = replay({"--keys", "a", "--trace", file("trace.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string actual = read_file(file("trace.txt"));
    const fs::path golden = fs::path(VELMARIN_GOLDEN_DIR) / "opening_screens.trace";
    // The comparison is byte for byte, so a change in the order, number or spelling of the calls
    // shows up here. The failure names the two files instead of printing both traces.
    if (actual != read_file(golden)) {
        const fs::path kept = fs::absolute("opening_screens.trace.actual");
        std::ofstream(kept, std::ios::binary) << actual;
        ADD_FAILURE() << "the trace differs from " << golden << "; the actual one is in " << kept;
    }
}

TEST_F(Replay, AProgramThatEndsByItselfCountsTheKeysLeft) {
    // Past the opening screens, up to quit?, yes, Esc: the program ends with "zz" unread.
    const RunResult run = replay({"--keys", "ab{up}{enter}{esc}zz", "--text", file("t.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    // The opening screens take a and b, the menu takes the next three keys, and the two z's
    // remain. The count is in keys, not in script characters.
    EXPECT_EQ(run.out, "end: quit\nunused keys: 2\n");
    const std::vector<std::string> text = read_lines(file("t.txt"));
    ASSERT_EQ(text.size(), 25u);
    for (const std::string& line : text) EXPECT_EQ(line, std::string(80, ' '));
}

TEST_F(Replay, SamplesAreTheTableOfEveryColumn) {
    const RunResult run = replay({"--keys", "", "--samples", file("s.csv")});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> rows = read_lines(file("s.csv"));
    // A header and one row for each column from 0 to 640, which is 641 columns, one more than the
    // picture is wide. Column n is therefore in rows[n + 1].
    ASSERT_EQ(rows.size(), 642u);
    EXPECT_EQ(rows[0], "column,x,f_value,connect,d1_valid,d1,d2_valid,d2,d3_valid,d3");
    EXPECT_EQ(rows[1], "0,0,0,0,0,0,0,0,0,0");  // nothing is plotted yet
    EXPECT_EQ(rows[641].substr(0, 4), "640,");
}

// --notes says each graph's notes on standard error as the graph opens, in order, and changes
// nothing else the run writes.
TEST_F(Replay, NotesComeBeforeEachGraphAndChangeNothingElse) {
    // Four graphs: the first gives two notes, 2x gives one, the bare {esc} draws 2x again and
    // gives it once more, and sin x gives none.
    const std::string keys = "aapi*x/2*x{esc}q2x{esc}q{esc}qsin x{esc}";
    const std::vector<std::string> outputs = {"--text",          file("t.txt"), "--trace",
                                              file("trace.txt"), "--png",       file("p.png")};
    std::vector<std::string> args = {"--keys", keys};
    args.insert(args.end(), outputs.begin(), outputs.end());
    const RunResult plain = replay(args);
    EXPECT_EQ(plain.err, "");
    // Both runs write to the same three names, so the first run's files have to be in memory
    // before the second run starts.
    const std::string text = read_file(file("t.txt"));
    const std::string trace = read_file(file("trace.txt"));
    const std::string picture = read_file(file("p.png"));

    // Position 2 is just after --keys and its script; one place earlier the option would be taken
    // between --keys and its argument.
    args.insert(args.begin() + 2, "--notes");
    const RunResult noted = replay(args);
    EXPECT_EQ(noted.status, plain.status);
    EXPECT_EQ(noted.out, plain.out);
    EXPECT_EQ(noted.err,
              "note: 'pi' is not a name: it reads as 0\n"
              "note: 'pi*x/2*x' reads as 0*x/(2*x)\n"
              "note: '2x' reads as 2: write 2*x\n"
              "note: '2x' reads as 2: write 2*x\n");  // the third graph draws 2x again
    EXPECT_EQ(read_file(file("t.txt")), text);
    EXPECT_EQ(read_file(file("trace.txt")), trace);
    EXPECT_EQ(read_file(file("p.png")), picture);
}

TEST_F(Replay, HelpAndVersion) {
    const RunResult help = replay({"--help"});
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the help begins with this text.
    EXPECT_EQ(help.out.rfind(
                  "usage: velmarin-replay [--keys SCRIPT | --keys-file FILE] [--png FILE] [--text FILE]\n"
                  "                       [--trace FILE] [--samples FILE] [--points FILE]\n"
                  "                       [--data FILE] [--gif FILE [--key-pause SECONDS] [--from-key N]]\n"
                  "                       [--scale K] [--aspect 4:3]\n",
                  0),
              0u)
        << help.out;
    // The named keys, as the key scripts know them, wrapped as the rest of the text.
    EXPECT_NE(
        help.out.find(
            "\n  --keys SCRIPT     the keys to press: every character is one key press; {enter} {esc} {bs}\n"
            "                    {^g} {^t} {^v} {up} {down} {left} {right} {ins} {del} {space} are special\n"
            "                    keys, and {{ is the character {\n  --keys-file FILE "),
        std::string::npos)
        << help.out;
    const RunResult version = replay({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("velmarin-replay ") + VELMARIN_VERSION + "\n");
}

struct UsageCase {
    std::vector<std::string> args;
    std::string named;  // the complaint quotes this
};

// The cases cover an unknown and an unterminated key name, a missing argument, an unknown option,
// a stray argument and a repeated option. Only a fragment of each complaint is looked for; the
// exact wording is left to the tests below.
TEST_F(Replay, UsageErrorsNameTheFaultAndRunNothing) {
    const UsageCase cases[] = {
        {{"--keys", "ab{home}"}, "{home}"},    {{"--keys", "{up"}, "{up"},
        {{"--keys", "a", "--text"}, "--text"}, {{"--frames", "3"}, "--frames"},
        {{"script.txt"}, "script.txt"},        {{"--png", file("a.png"), "--png", file("b.png")}, "--png"},
    };
    for (const auto& c : cases) {
        const RunResult run = replay(c.args);
        EXPECT_EQ(run.status, 2) << c.named;
        EXPECT_EQ(run.out, "") << c.named;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("usage: velmarin-replay"), std::string::npos) << c.named;
    }
    // The repeated --png is the one case that names files, and its first name must not have been
    // written before the second was refused.
    EXPECT_FALSE(fs::exists(file("a.png")));
}

// Bad names are shown escaped and cut to their first 40 characters, however long: a 10 MB name
// gives a line, not 10 MB, and a control byte never reaches the terminal raw.
TEST_F(Replay, UsageErrorsShowWhatWasTypedShortAndEscaped) {
    const std::string long_name(100'000, 'a');
    const std::string forty(40, 'a');
    // The cut counts what is quoted. A key name is counted without its braces, so 40 letters are
    // shown of 100000; an option is counted with its two dashes, so 38 letters are shown and the
    // length is 100002. A name that fits gets no length.
    const struct Case {
        std::vector<std::string> args;
        std::string complaint;
    } cases[] = {
        {{"--keys", "{" + long_name + "}"},
         "velmarin-replay: unknown key name {" + forty + "...}, 100000 characters long\n"},
        {{"--keys", "a{" + long_name},
         "velmarin-replay: unterminated key name {" + forty + "..., 100000 characters long\n"},
        {{"--keys", "{\x1b[2J\n}"}, "velmarin-replay: unknown key name {\\x1b[2J\\n}\n"},
        {{"--" + long_name},
         "velmarin-replay: unknown option '--" + std::string(38, 'a') + "...', 100002 characters long\n"},
        {{"a\rb"}, "velmarin-replay: unexpected argument 'a\\rb'\n"},
    };
    for (const Case& c : cases) {
        const RunResult run = replay(c.args);
        EXPECT_EQ(run.status, 2);
        // Takes the first line with its newline. If there were no newline, npos + 1 wraps to 0 and
        // the empty string fails the comparison.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.complaint);
        // The complaint is followed by the usage text, so this bound also catches a long name
        // repeated further down.
        EXPECT_LT(run.err.size(), 4000u);
    }
}

// A newline or a carriage return typed as a key stays inside its quotes, escaped: every line of
// the trace is one call, and the golden trace of printable keys is unchanged by it.
TEST_F(Replay, TraceKeepsOneCallALineWhateverTheKeys) {
    // Eight keys: the two bytes of the UTF-8 letter count as one key each, and {enter} reads the
    // same as a typed carriage return.
    ASSERT_EQ(replay({"--keys", "\n\r\t\x1b\x7f\xc3\xa9{enter}", "--trace", file("trace.txt")}).status, 0);
    const std::string trace = read_file(file("trace.txt"));
    std::vector<std::string> keys;
    for (const std::string& line : read_lines(file("trace.txt"))) {
        ASSERT_FALSE(line.empty());
        // Bytes above 127 fail this range whether char is signed or not.
        for (const char ch : line) ASSERT_TRUE(ch >= 32 && ch <= 126) << line;
        EXPECT_TRUE(line.front() >= 'a' && line.front() <= 'z') << line;
        if (line.starts_with("read_key ")) keys.push_back(line.substr(9));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"\"\\n\"", "\"\\r\"", "\"\\t\"", "\"\\x1b\"", "\"\\x7f\"",
                                              "\"\\xc3\"", "\"\\xa9\"", "\"\\r\""}));
}

// A key file holds the same keys as --keys, one step a line with notes; any size of script runs,
// far past the limit of a command line.
TEST_F(Replay, KeyFileRunsTheSameKeysAsTheCommandLine) {
    const std::string keys = "aasin x{down}{down}{down}{down}{down}{down}6.28{down}-1{esc}td";
    // Mixes both line endings, a note between steps, an empty line and a last line without a
    // newline. None of these may become a key, since an extra key would show in the trace compared
    // below. The temporary stream closes at the end of the statement, before the runs read the
    // file.
    std::ofstream(file("lesson.keys"), std::ios::binary) << "# sin x on 0 to 6.28\r\n"
                                                            "aa\r\n"
                                                            "sin x{down}{down}{down}{down}{down}{down}\n"
                                                            "# the window: max x, then min y\n"
                                                            "6.28{down}\n"
                                                            "-1{esc}\n"
                                                            "\n"
                                                            "td";
    ASSERT_EQ(replay({"--keys", keys, "--trace", file("typed.trace"), "--samples", file("typed.csv")}).status,
              0);
    const RunResult from_file = replay(
        {"--keys-file", file("lesson.keys"), "--trace", file("file.trace"), "--samples", file("file.csv")});
    EXPECT_EQ(from_file.status, 0) << from_file.err;
    EXPECT_EQ(from_file.out, "end: waiting\n");
    EXPECT_EQ(read_file(file("file.trace")), read_file(file("typed.trace")));
    EXPECT_EQ(read_file(file("file.csv")), read_file(file("typed.csv")));

    // 10 MB of keys that the form ignores, after the opening screens.
    {
        // The inner block closes the stream, so the whole script is on disk before the runner
        // opens it.
        std::ofstream big(file("big.keys"), std::ios::binary);
        big << "# ten megabytes\naa\n";
        const std::string line = std::string(79, 'Z') + "\n";
        // 131072 lines of 80 bytes, 10485760 in all, of which 79 in each line are keys.
        for (int i = 0; i < 10 * 1024 * 1024 / 80; ++i) big << line;
    }
    const RunResult run = replay({"--keys-file", file("big.keys"), "--text", file("big.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "end: waiting\n");
    const std::vector<std::string> text = read_lines(file("big.txt"));
    ASSERT_EQ(text.size(), 25u);
    // The form is still on the screen, so none of the keys led away from it.
    EXPECT_EQ(text[0].find("Coordinate system is 2-dimensional rectangular"), 15u);
}

TEST_F(Replay, KeyFileFaultsAreUsageErrorsWithTheReasonOrLine) {
    std::ofstream(file("typo.keys")) << "aa\n# a note\nsin x{hme}\n";
    std::ofstream(file("huge-name.keys")) << "aa\n{" << std::string(10'000'000, 'a') << "}\n";
    fs::create_directory(file("folder"));
    // The names below are appended as plain text, so this relies on the path ending in a
    // separator.
    const std::string path = file("").string();
    const struct Case {
        std::vector<std::string> args;
        std::string complaint;
    } cases[] = {
        {{"--keys-file", path + "missing.keys"},
         "velmarin-replay: cannot read " + path + "missing.keys: No such file or directory\n"},
        {{"--keys-file", path + "folder"},
         "velmarin-replay: cannot read " + path + "folder: Is a directory\n"},
        {{"--keys-file", path + "typo.keys"},
         "velmarin-replay: " + path + "typo.keys:3: unknown key name {hme}\n"},
        {{"--keys-file", path + "huge-name.keys"},
         "velmarin-replay: " + path + "huge-name.keys:2: unknown key name {" + std::string(40, 'a') +
             "...}, 10000000 characters long\n"},
        {{"--keys", "a", "--keys-file", path + "typo.keys"},
         "velmarin-replay: options '--keys' and '--keys-file' cannot be given together\n"},
        {{"--keys-file"}, "velmarin-replay: option '--keys-file' needs an argument\n"},
    };
    for (const Case& c : cases) {
        const RunResult run = replay(c.args);
        EXPECT_EQ(run.status, 2) << c.complaint;
        EXPECT_EQ(run.out, "") << c.complaint;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.complaint);
        EXPECT_NE(run.err.find("usage: velmarin-replay"), std::string::npos) << c.complaint;
    }
}

// Two options naming one file are refused before the run, so neither file is touched.
TEST_F(Replay, TwoOptionsNamingOneFileAreAUsageError) {
    std::ofstream(file("earlier.txt")) << "earlier";
    std::ofstream(file("lesson.keys")) << "aa\n";
    // The link's target is relative to the folder the link is in, not to the test's working
    // folder.
    fs::create_symlink("earlier.txt", file("link"));
    fs::create_hard_link(file("earlier.txt"), file("hard.txt"));
    // Points to a file that does not exist yet, so the clash with later.txt can be found only by
    // following the link, not by comparing two existing files.
    fs::create_symlink("later.txt", file("dangling"));
    const std::string earlier = file("earlier.txt").string();
    // The complaint names the options in an order of its own: the third case gives --samples
    // first, yet --text is named first. The last case sets an output against the key script, which
    // the run would otherwise overwrite.
    const struct Case {
        std::vector<std::string> args;
        std::string complaint;
    } cases[] = {
        {{"--png", earlier, "--text", earlier}, "options '--png' and '--text' name the same file"},
        {{"--png", earlier, "--trace", file("link")}, "options '--png' and '--trace' name the same file"},
        {{"--samples", file("hard.txt"), "--text", file("./earlier.txt")},
         "options '--text' and '--samples' name the same file"},
        {{"--trace", file("dangling"), "--samples", file("later.txt")},
         "options '--trace' and '--samples' name the same file"},
        {{"--keys-file", file("lesson.keys"), "--text", file("lesson.keys")},
         "options '--keys-file' and '--text' name the same file"},
    };
    for (const Case& c : cases) {
        const RunResult run = replay(c.args);
        EXPECT_EQ(run.status, 2) << c.complaint;
        EXPECT_EQ(run.out, "") << c.complaint;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "velmarin-replay: " + c.complaint);
        // Checked after every case, because the file is made once and shared by them all;
        // later.txt must not appear through the dangling link either.
        EXPECT_EQ(read_file(file("earlier.txt")), "earlier") << c.complaint;
        EXPECT_FALSE(fs::exists(file("later.txt"))) << c.complaint;
    }
    // Different files are fine, and so is a character device named twice: it keeps nothing.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--keys-file", file("lesson.keys"), "--png", file("a.png"), "--text", file("a.txt")},
             {"--keys", "a", "--png", "/dev/null", "--text", "/dev/null", "--trace", "/dev/null"},
         }) {
        // Both lists hold at least four arguments, which args[3] in the messages relies on.
        const RunResult run = replay(args);
        EXPECT_EQ(run.status, 0) << args[3] << run.err;
        EXPECT_EQ(run.err, "") << args[3];
    }
}

TEST_F(Replay, AFileThatCannotBeWrittenGivesStatus1AfterTheRun) {
    const fs::path nowhere = file("no-such-folder") / "t.txt";
    // The failing output is given before the good one, and the end line still appears: the run
    // itself completed, and only the writing failed.
    const RunResult run = replay({"--keys", "a", "--text", nowhere, "--png", file("ok.png")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "end: waiting\n");
    EXPECT_NE(run.err.find(nowhere.string()), std::string::npos) << run.err;
    EXPECT_EQ(read_png(file("ok.png")).width, 640);  // the other files are still written
}

}  // namespace
}  // namespace velmarin
