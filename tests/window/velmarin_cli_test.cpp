// The command line of velmarin: only --help and --version, anything else a usage error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
    const std::filesystem::path dir = testing::TempDir();
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::filesystem::path out = dir / ("velmarin_cli_" + name + "_out.txt");
    const std::filesystem::path err = dir / ("velmarin_cli_" + name + "_err.txt");
    const std::string command = "env " + environment + " timeout 60 '" VELMARIN_WINDOW_PROGRAM "' " + args +
                                " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

TEST(VelmarinCommandLine, TakesOnlyHelpAndVersion) {
    struct Case {
        const char* args;
        int status;
        const char* out_starts;  // nullptr: nothing on standard output
        bool usage_on_err;
    };
    const Case cases[] = {
        {"--version", 0, "velmarin " VELMARIN_VERSION "\n", false},
        {"--help", 0, "usage: velmarin [--help] [--version]\n", false},
        {"--bogus", 2, nullptr, true},
        {"graph.txt", 2, nullptr, true},
        {"''", 2, nullptr, true},
        {"--help --version", 2, nullptr, true},
        {"-h", 2, nullptr, true},
    };
    for (const Case& c : cases) {
        const Outcome got = run_velmarin(c.args);
        EXPECT_EQ(got.status, c.status) << c.args;
        if (c.out_starts == nullptr) {
            EXPECT_EQ(got.out, "") << c.args;
        } else {
            EXPECT_TRUE(got.out.starts_with(c.out_starts)) << c.args << ": " << got.out;
        }
        EXPECT_EQ(got.err.starts_with("usage: velmarin"), c.usage_on_err) << c.args << ": " << got.err;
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
