// The command line of velmarin: --help, --version, --keys-file and --record, anything else a usage
// error worded as velmarin-replay words its own; a faulty or endless key file, or a record that cannot be
// written is refused before any window opens, and the record is written as the program ends.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/memory_limit.h"
#include "support/spawned_program.h"

namespace velmarin {
namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs velmarin with the arguments (already quoted for the shell) in the environment given to
// env(1); by default the display is taken away and a video driver named that SDL lacks, so that a
// run which wrongly opened a window fails at once instead of waiting for keys. A hang is cut short
// after a generous while and reported as status 124.
Outcome run_velmarin(const std::string& args,
                     const std::string& environment = "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none") {
    // Files of the test's own: the tests may run side by side.
    const std::filesystem::path dir = ::testing::TempDir();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::filesystem::path out = dir / ("velmarin_cli_" + name + "_out.txt");
    const std::filesystem::path err = dir / ("velmarin_cli_" + name + "_err.txt");
    const std::string command = "env " + environment + " timeout 60 '" VELMARIN_WINDOW_PROGRAM "' " + args +
                                " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

TEST(VelmarinCommandLine, TakesOnlyHelpVersionAKeyFileAndARecord) {
    struct Case {
        const char* args;
        int status;
        const char* out_starts;  // nullptr: nothing on standard output
        const char* complaint;   // nullptr: nothing on standard error; else its line before the usage
    };
    constexpr const char* help = "usage: velmarin [--keys-file FILE] [--record FILE] [--help] [--version]\n";
    const Case cases[] = {
        {"--version", 0, "velmarin " VELMARIN_VERSION "\n", nullptr},
        {"--help", 0, help, nullptr},
        // As for velmarin-replay: the first of --help and --version answers, before any file is read.
        {"--help --version", 0, help, nullptr},
        {"--keys-file a.keys --help", 0, help, nullptr},
        {"--bogus", 2, nullptr, "velmarin: unknown option '--bogus'"},
        {"graph.txt", 2, nullptr, "velmarin: unexpected argument 'graph.txt'"},
        {"''", 2, nullptr, "velmarin: unexpected argument ''"},
        {"-h", 2, nullptr, "velmarin: unknown option '-h'"},
        {"--keys-file", 2, nullptr, "velmarin: option '--keys-file' needs an argument"},
        {"--keys-file a.keys --keys-file b.keys", 2, nullptr,
         "velmarin: option '--keys-file' given more than once"},
        {"--record", 2, nullptr, "velmarin: option '--record' needs an argument"},
        {"--record a.keys --record a.keys", 2, nullptr, "velmarin: option '--record' given more than once"},
    };
    for (const Case& c : cases) {
        const Outcome got = run_velmarin(c.args);
        EXPECT_EQ(got.status, c.status) << c.args;
        if (c.out_starts == nullptr) {
            EXPECT_EQ(got.out, "") << c.args;
        } else {
            EXPECT_TRUE(got.out.starts_with(c.out_starts)) << c.args << ": " << got.out;
        }
        if (c.complaint == nullptr) {
            EXPECT_EQ(got.err, "") << c.args;
        } else {
            EXPECT_TRUE(got.err.starts_with(std::string(c.complaint) + "\n\n" + help))
                << c.args << ": " << got.err;
        }
    }
}

// A key file that cannot be read or has a faulty line is a usage error with the runner's
// complaint, given before the window is opened: with no display at all, a run that got as far
// as the window would end with status 1 instead. A sound file gets that far.
TEST(VelmarinCommandLine, AFaultyKeyFileIsRefusedBeforeTheWindow) {
    const std::filesystem::path dir = ::testing::TempDir();
    const std::filesystem::path bad = dir / "velmarin_cli_bad.keys";
    const std::filesystem::path good = dir / "velmarin_cli_good.keys";
    std::ofstream(bad) << "# a note\naa\nsin x{dwn}\n";
    std::ofstream(good) << "# a note\naa\nsin x{down}\n";
    const std::filesystem::path missing = dir / "velmarin_cli_missing.keys";
    struct Case {
        std::string args;
        int status;
        std::string err_starts;
    };
    const Case cases[] = {
        {"--keys-file '" + bad.string() + "'", 2,
         "velmarin: " + bad.string() + ":3: unknown key name {dwn}\n"},
        {"--keys-file '" + missing.string() + "'", 2,
         "velmarin: cannot read " + missing.string() + ": No such file or directory\n"},
        {"--keys-file - <'" + bad.string() + "'", 2, "velmarin: standard input:3: unknown key name {dwn}\n"},
        {"--keys-file '" + good.string() + "'", 1, "velmarin: "},
    };
    for (const Case& c : cases) {
        const Outcome got = run_velmarin(c.args);
        EXPECT_EQ(got.status, c.status) << c.args << ": " << got.err;
        EXPECT_TRUE(got.err.starts_with(c.err_starts)) << c.args << ": " << got.err;
        EXPECT_EQ(got.out, "") << c.args;
    }
}

// An endless key file is read no further than the limit and refused, within a memory bound that
// reading it whole would break at once.
TEST(VelmarinCommandLine, AnEndlessKeyFileIsRefusedAtTheLimit) {
    const std::filesystem::path err =
        std::filesystem::path(::testing::TempDir()) / "velmarin_cli_endless_err.txt";
    for (const char* endless : {"--keys-file /dev/zero", "--keys-file - </dev/urandom"}) {
        const std::string command = velmarin::testing::memory_limit_prefix(256) + " timeout 60 '" +
                                    VELMARIN_WINDOW_PROGRAM + "' " + endless + " 2>'" + err.string() + "'";
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2) << endless;
        const std::string shown =
            std::string(endless).ends_with("/dev/zero") ? "/dev/zero" : "standard input";
        EXPECT_EQ(slurp(err), "velmarin: " + shown + ": larger than 64 MB\n") << endless;
    }
}

// A record that cannot be written is reported before any window opens (status 1, as for a file
// the runner cannot write): without a display, a run that got as far as the window would say it
// cannot open one. A run that never had a window leaves no file.
TEST(VelmarinCommandLine, AnUnwritableRecordIsRefusedBeforeTheWindow) {
    const std::filesystem::path dir = ::testing::TempDir();
    const std::filesystem::path unopened = dir / "velmarin_cli_unopened.keys";
    std::filesystem::remove(unopened);
    struct Case {
        std::string path;
        std::string err_starts;
    };
    const Case cases[] = {
        {(dir / "velmarin_cli_no_such_folder" / "a.keys").string(),
         "velmarin: cannot write " + (dir / "velmarin_cli_no_such_folder" / "a.keys").string() +
             ": No such file or directory\n"},
        {dir.string(), "velmarin: cannot write " + dir.string() + ": Is a directory\n"},
        {unopened.string(), "velmarin: cannot open a window: "},
    };
    for (const Case& c : cases) {
        const Outcome got = run_velmarin("--record '" + c.path + "'");
        EXPECT_EQ(got.status, 1) << c.path << ": " << got.err;
        EXPECT_TRUE(got.err.starts_with(c.err_starts)) << c.path << ": " << got.err;
    }
    EXPECT_FALSE(std::filesystem::exists(unopened));
}

// A record that would replace its own lesson (through a link too, or the file standard input
// reads), or that is no regular file (a pipe nobody reads would hold the window back, a device keeps
// nothing), is a usage error before any window opens; the lesson stays as it was.
TEST(VelmarinCommandLine, ARecordOverItsLessonOrIntoAPipeIsRefused) {
    const std::filesystem::path dir = ::testing::TempDir();
    const std::filesystem::path lesson = dir / "velmarin_cli_own.keys";
    const std::filesystem::path link = dir / "velmarin_cli_own_link.keys";
    const std::filesystem::path fifo = dir / "velmarin_cli_record.fifo";
    const std::string text = "# The lesson's own comment.\naa{up}\n{enter}{esc}\n";
    std::ofstream(lesson) << text;
    std::filesystem::remove(link);
    std::filesystem::create_symlink(lesson, link);
    std::filesystem::remove(fifo);
    ASSERT_EQ(std::system(("mkfifo '" + fifo.string() + "'").c_str()), 0);
    const std::string over =
        "velmarin: option '--record' names the lesson's file: it would be written over\n";
    struct Case {
        std::string args;
        std::string complaint;
    };
    const Case cases[] = {
        {"--keys-file '" + lesson.string() + "' --record '" + lesson.string() + "'", over},
        {"--keys-file '" + lesson.string() + "' --record '" + link.string() + "'", over},
        {"--keys-file - --record '" + lesson.string() + "' <'" + lesson.string() + "'", over},
        {"--record '" + fifo.string() + "'",
         "velmarin: option '--record' needs a regular file: '" + fifo.string() + "' is not one\n"},
        {"--record /dev/full", "velmarin: option '--record' needs a regular file: '/dev/full' is not one\n"},
    };
    for (const Case& c : cases) {
        const Outcome got = run_velmarin(c.args);
        EXPECT_EQ(got.status, 2) << c.args << ": " << got.err;
        EXPECT_TRUE(got.err.starts_with(c.complaint)) << c.args << ": " << got.err;
    }
    EXPECT_EQ(slurp(lesson), text);
}

// On SDL's dummy driver a lesson that quits from the form ends the program by itself: the record
// holds its keys one step a line after a comment.
TEST(VelmarinCommandLine, TheRecordIsWrittenAsTheProgramEnds) {
    const std::filesystem::path dir = ::testing::TempDir();
    const std::filesystem::path lesson = dir / "velmarin_cli_quit.keys";
    const std::filesystem::path record = dir / "velmarin_cli_record.keys";
    const std::string recorded = "# Keys recorded by velmarin " VELMARIN_VERSION "\naa\n{up}{enter}{esc}\n";
    const std::string dummy = "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy";
    std::ofstream(lesson) << "# Past the opening screens, then quit? at yes.\naa{up}\n{enter}{esc}\n";
    std::filesystem::remove(record);
    const Outcome got =
        run_velmarin("--keys-file '" + lesson.string() + "' --record '" + record.string() + "'", dummy);
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(slurp(record), recorded);
}

// The answer to --help or --version that cannot be written is an error, not a silent success:
// on a full device, or into a pipe that nobody reads (the program must not die of SIGPIPE).
TEST(VelmarinCommandLine, AFailedStandardOutputIsAnError) {
    const std::filesystem::path err =
        std::filesystem::path(::testing::TempDir()) / "velmarin_cli_full_err.txt";
    const struct Case {
        std::optional<std::filesystem::path> out;  // nothing: the pipe nobody reads
        std::string reason;
    } cases[] = {
        {"/dev/full", "No space left on device"},
        {std::nullopt, "Broken pipe"},
    };
    for (const Case& c : cases) {
        if (c.out && !std::filesystem::exists(*c.out)) continue;  // no /dev/full here
        for (const char* option : {"--help", "--version"}) {
            const int status =
                testing::run_spawned({{VELMARIN_WINDOW_PROGRAM, option}, "/dev/null", c.out, err});
            EXPECT_EQ(status, 1) << option << " " << c.reason;
            EXPECT_EQ(slurp(err), "velmarin: cannot write standard output: " + c.reason + "\n") << option;
        }
    }
}

// Without a display SDL would fall back on a driver that draws into memory and run unseen for
// ever: the program must refuse it, say so and end.
TEST(VelmarinCommandLine, WithoutADisplayEndsWithAMessage) {
    const Outcome got = run_velmarin("", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.out, "");
    // (A system library may have complained on a line before.)
    const std::size_t last_line = got.err.rfind('\n', got.err.size() - 2) + 1;  // 0 when one line
    EXPECT_TRUE(got.err.ends_with("\n")) << got.err;
    EXPECT_EQ(got.err.substr(last_line).find("velmarin: cannot open a window: "), 0u) << got.err;
}

}  // namespace
}  // namespace velmarin
