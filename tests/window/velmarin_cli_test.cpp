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

// Runs velmarin with the arguments (already quoted for the shell); the display is taken away so
// that a run which wrongly opened a window fails at once instead of waiting for keys.
Outcome run_velmarin(const std::string& args) {
    const std::filesystem::path dir = testing::TempDir();
    const std::filesystem::path out = dir / "velmarin_cli_out.txt";
    const std::filesystem::path err = dir / "velmarin_cli_err.txt";
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none '" VELMARIN_WINDOW_PROGRAM "' " + args +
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

// The answer to --help or --version that cannot be written is an error, not a silent success.
TEST(VelmarinCommandLine, AFailedStandardOutputIsAnError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const std::filesystem::path err = std::filesystem::path(testing::TempDir()) / "velmarin_cli_full_err.txt";
    for (const char* option : {"--help", "--version"}) {
        const std::string command =
            std::string("'" VELMARIN_WINDOW_PROGRAM "' ") + option + " >/dev/full 2>'" + err.string() + "'";
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << option;
        EXPECT_EQ(slurp(err), "velmarin: cannot write standard output: No space left on device\n") << option;
    }
}

}  // namespace
}  // namespace velmarin
