// The PNG writer: every picture, from runs and repeated rows to noise, must come back exactly from
// libpng, and its chunks must pass zlib's own checks (CRCs and the stream's Adler-32).
#include "files/png_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/display_model.h"
#include "support/replay_support.h"

namespace velmarin {
namespace {

namespace fs = std::filesystem;

using testing::read_png;  // libpng's own reader, to check the writer against
using testing::same_picture;

fs::path temp_file(const std::string& name) {
    return fs::path(::testing::TempDir()) / ("png_file_test_" + name + ".png");
}

std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 |
           b[at + 3];
}

// Walks the chunks, checking each CRC, and inflates the IDAT data with zlib, which rejects a
// wrong Adler-32; gives the unfiltered stream, or a message on the first fault.
std::string inflate_checked(const fs::path& path, std::vector<std::uint8_t>& stream, std::size_t expected) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || !std::equal(signature.begin(), signature.end(), file.begin())) return "signature";
    std::vector<std::uint8_t> idat;
    std::string last;
    for (std::size_t at = 8; at < file.size();) {
        if (at + 12 > file.size()) return "truncated chunk";
        const std::uint32_t length = be32(file, at);
        if (at + 12 + length > file.size()) return "chunk past the end";
        const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               file.begin() + static_cast<std::ptrdiff_t>(at + 8));
        if (crc32(0, file.data() + at + 4, length + 4) != be32(file, at + 8 + length))
            return "CRC of " + type;
        if (type == "IDAT")
            idat.insert(idat.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                        file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        last = type;
        at += 12 + length;
    }
    if (last != "IEND") return "no IEND at the end";
    stream.assign(expected + 1, 0);  // one byte more shows a stream that is too long
    uLongf size = stream.size();
    if (uncompress(stream.data(), &size, idat.data(), idat.size()) != Z_OK) return "zlib rejects the stream";
    if (size != expected) return "stream of " + std::to_string(size) + " bytes";
    stream.resize(size);
    return {};
}

RgbImage filled(int width, int height, auto pixel) {
    RgbImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 3)};
    auto out = image.rgb.begin();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out = std::ranges::copy(pixel(x, y), out).out;
    return image;
}

RgbImage graph_screen() {
    DisplayModel model;
    model.set_mode(9);
    model.set_text_color(14, std::nullopt);
    model.print_text("y = sin x   a=0   b=3.14");
    for (int x = 0; x < 639; ++x)
        model.draw_line(x, 175 - 120 * std::sin(x / 60.0), x + 1, 175 - 120 * std::sin((x + 1) / 60.0),
                        1 + x % 15);
    model.draw_line(0, 175, 639, 175, 7);
    model.draw_line(320, 0, 320, 349, 8);
    for (int x = 100; x < 300; x += 2) model.draw_line(x, 175, x, 175 - 120 * std::sin(x / 60.0), 4);
    return model.render();
}

RgbImage text_screen() {
    DisplayModel model;
    model.set_text_color(15, 1);
    model.clear_screen();
    for (int row = 0; row < 30; ++row)
        model.print_text("Press any key: the help page on the two notations. ");
    return model.render();
}

TEST(PngFile, EveryPictureComesBackExactly) {
    std::mt19937 random(11);
    const auto noise = [&](int, int) {
        return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(random()),
                                           static_cast<std::uint8_t>(random()),
                                           static_cast<std::uint8_t>(random())};
    };
    std::vector<std::array<std::uint8_t, 3>> stripes(400);
    for (auto& s : stripes) s = {static_cast<std::uint8_t>(random() % 3 * 0x55), 0, 0xAA};
    struct Case {
        std::string name;
        RgbImage image;
    };
    const std::vector<Case> cases{
        // Runs one byte back, across the longest match and beyond.
        {"black", filled(640, 350,
                         [](int, int) {
                             return std::array<std::uint8_t, 3>{0, 0, 0};
                         })},
        // A colour of three different bytes runs only one pixel back.
        {"blue", filled(640, 200,
                        [](int, int) {
                            return std::array<std::uint8_t, 3>{0, 0, 0xAA};
                        })},
        // Literals of every value, in 8 and 9 bits.
        {"noise", filled(67, 23, noise)},
        // More than one IDAT chunk's worth of compressed bytes.
        {"much noise", filled(300, 120, noise)},
        // Rows that repeat the row above, but no runs along a row; its row distance (1201) takes a
        // distance code with an even number, the graph's (1921) one with an odd.
        {"stripes", filled(400, 40, [&](int x, int) { return stripes[static_cast<std::size_t>(x)]; })},
        {"one pixel", filled(1, 1,
                             [](int, int) {
                                 return std::array<std::uint8_t, 3>{0xFF, 0x55, 0};
                             })},
        {"one column", filled(1, 300,
                              [](int, int y) {
                                  return std::array<std::uint8_t, 3>{0, 0, std::uint8_t(y % 2 ? 0xFF : 0)};
                              })},
        // Rows too long for a copy from the row above (farther than 32768 bytes back).
        {"wide", filled(11000, 3,
                        [](int x, int) {
                            return std::array<std::uint8_t, 3>{0x55, 0x55, std::uint8_t(x % 700 ? 0x55 : 0)};
                        })},
        {"graph", graph_screen()},
        {"text", text_screen()},
    };
    for (const Case& c : cases) {
        const fs::path path = temp_file("case");
        ASSERT_TRUE(write_png(path.string(), c.image)) << c.name;
        std::vector<std::uint8_t> stream;
        EXPECT_EQ(
            inflate_checked(path, stream, c.image.rgb.size() + static_cast<std::size_t>(c.image.height)), "")
            << c.name;
        const RgbImage back = read_png(path);
        EXPECT_EQ(back.width, c.image.width) << c.name;
        EXPECT_EQ(back.height, c.image.height) << c.name;
        EXPECT_TRUE(back.rgb == c.image.rgb) << c.name;
        fs::remove(path);
    }
}

// The screen written straight from the model, a batch of rows at a time, is the picture render()
// gives, in every mode, with the cursor, and whatever was in the file before.
TEST(PngFile, TheScreenWrittenFromTheModelIsItsRenderedPicture) {
    DisplayModel text;
    text.set_text_color(14, 1);
    text.clear_screen();
    text.print_text("Press any key");
    text.move_cursor(25, 80);
    DisplayModel graph;
    graph.set_mode(9);
    graph.set_palette(3, 0x3F);
    for (int x = 0; x < 640; x += 3) graph.draw_line(x, 0, 639 - x, 349, x % 16);
    graph.print_text("y = sin x");
    DisplayModel low;
    low.set_mode(2);
    low.draw_line(0, 0, 639, 199, 5);
    const fs::path path = temp_file("model");
    // A larger file at the same path first: the new picture must replace it whole.
    std::mt19937 random(5);
    ASSERT_TRUE(write_png(path.string(), filled(500, 500, [&](int, int) {
                              return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(random()), 0, 0};
                          })));
    for (const DisplayModel* model : {&text, &graph, &low}) {
        ASSERT_TRUE(write_png(path.string(), *model));
        const RgbImage expected = model->render();
        std::vector<std::uint8_t> stream;
        EXPECT_EQ(
            inflate_checked(path, stream, expected.rgb.size() + static_cast<std::size_t>(expected.height)),
            "")
            << model->mode();
        EXPECT_TRUE(same_picture(read_png(path), expected)) << model->mode();
    }
    fs::remove(path);
}

// A device has no length to cut: writing to one is no failure.
TEST(PngFile, WritesToADevice) {
    EXPECT_TRUE(write_png("/dev/null", RgbImage{2, 2, std::vector<std::uint8_t>(12, 7)}));
}

TEST(PngFile, RefusesMalformedPicturesAndUnwritablePaths) {
    const RgbImage good{2, 2, std::vector<std::uint8_t>(12, 7)};
    const fs::path path = temp_file("refused");
    fs::remove(path);
    EXPECT_FALSE(write_png(path.string(), RgbImage{2, 2, std::vector<std::uint8_t>(11, 7)}));
    EXPECT_FALSE(write_png(path.string(), RgbImage{0, 2, {}}));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(write_png((fs::path(::testing::TempDir()) / "no such folder" / "x.png").string(), good));
}

}  // namespace
}  // namespace velmarin
