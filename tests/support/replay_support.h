// Shared tools of the tests of velmarin-replay: the run inside the test, a scratch folder for it,
// and readers for the files it writes (text, lines, and its pictures decoded by libpng).
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display_model.h"
#include "runner/replay.h"

namespace velmarin::testing {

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

// The cells of one line of a CSV file the runner writes (no quoting), a trailing empty cell kept.
inline std::vector<std::string> csv_cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    return cells;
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

// A run of velmarin-replay inside the test: its exit status, and what it printed.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline RunResult replay(const std::vector<std::string>& args) {
    RunResult run;
    run.status = velmarin::run_replay(args, run.out, run.err);
    return run;
}

// A test with a scratch folder of its own for the runner's files, removed afterwards.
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

    std::filesystem::path dir_;
};

}  // namespace velmarin::testing
