// Shared tools of the tests that run the built velmarin-replay: the run itself through the shell,
// a scratch folder for it, and readers for the files it writes (text, lines, and its pictures
// decoded by libpng).
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/display_model.h"

namespace velmarin::testing {

// A word for the shell, in single quotes; a single quote inside becomes '\''.
inline std::string shell_quoted(const std::string& word) {
    std::string q = "'";
    for (const char ch : word) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
}

// The whole file as it is; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file's lines without their line ends; none when it cannot be read.
inline std::vector<std::string> read_lines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A PNG decoded to 8-bit RGB, so that a change of the encoder alone shows no difference; an
// empty picture (width 0) when the file is missing or not a PNG.
inline RgbImage read_png(const std::filesystem::path& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return {};
    png.format = PNG_FORMAT_RGB;
    RgbImage image{static_cast<int>(png.width), static_cast<int>(png.height),
                   std::vector<std::uint8_t>(PNG_IMAGE_SIZE(png))};
    if (png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) == 0) return {};
    return image;
}

// The colour at column x of row y, both counted from 0 at the top left.
inline std::array<std::uint8_t, 3> pixel_at(const RgbImage& image, int x, int y) {
    const auto i = static_cast<std::size_t>(y * image.width + x) * 3;
    return {image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
}

inline bool same_picture(const RgbImage& a, const RgbImage& b) {
    return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

// Where a run's output goes, and what it runs under. An empty err leaves the runner's complaints
// on the test's own stderr, where a failing test shows them.
struct ReplayRedirects {
    std::filesystem::path out{};
    std::filesystem::path err{};
    std::string prefix{};        // a command the runner runs under, such as "timeout 120"
    std::filesystem::path in{};  // standard input; nothing (/dev/null) when empty
};

// Runs velmarin-replay with the arguments, each quoted for the shell;
// gives its exit status, or -1 when it did not exit by itself (killed by a signal).
inline int run_replay(const std::vector<std::string>& args, const ReplayRedirects& to) {
    std::string command = to.prefix.empty() ? std::string() : to.prefix + " ";
    command += shell_quoted(VELMARIN_REPLAY);
    for (const std::string& arg : args) command.append(" ").append(shell_quoted(arg));
    if (!to.out.empty()) command.append(" >").append(shell_quoted(to.out.string()));
    if (!to.err.empty()) command.append(" 2>").append(shell_quoted(to.err.string()));
    command.append(" <").append(to.in.empty() ? std::string("/dev/null") : shell_quoted(to.in.string()));
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// A test with a scratch folder of its own, removed afterwards, in which the runner's standard
// output and error are kept.
class ReplayFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmarin-replay-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path file(const std::string& name) const { return dir_ / name; }

    RunResult replay(const std::vector<std::string>& args, const ReplayRedirects& more = {}) const {
        RunResult run;
        ReplayRedirects to = more;
        if (to.out.empty()) to.out = file("stdout");
        if (to.err.empty()) to.err = file("stderr");
        run.status = run_replay(args, to);
        // A device such as /dev/full is no file to read back.
        if (std::filesystem::is_regular_file(to.out)) run.out = read_file(to.out);
        if (std::filesystem::is_regular_file(to.err)) run.err = read_file(to.err);
        return run;
    }

    std::filesystem::path dir_;
};

}  // namespace velmarin::testing
