// Shared tools of the tests that run the built velmarin-replay: the run itself through the shell,
// and readers for the files it writes (text, lines, and its pictures decoded by libpng).
#pragma once

#include <png.h>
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
    std::string prefix{};  // a command the runner runs under, such as "timeout 120"
};

// Runs velmarin-replay with the arguments, each quoted for the shell, reading nothing from stdin;
// gives its exit status, or -1 when it did not exit by itself (killed by a signal).
inline int run_replay(const std::vector<std::string>& args, const ReplayRedirects& to) {
    std::string command = to.prefix.empty() ? std::string() : to.prefix + " ";
    command += shell_quoted(VELMARIN_REPLAY);
    for (const std::string& arg : args) command += " " + shell_quoted(arg);
    if (!to.out.empty()) command += " >" + shell_quoted(to.out.string());
    if (!to.err.empty()) command += " 2>" + shell_quoted(to.err.string());
    command += " </dev/null";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace velmarin::testing
