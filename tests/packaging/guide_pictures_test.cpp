// The user guide's pictures and files against the program: every docs/keys script, run by
// velmarin-replay as scripts/make-pictures runs it, must still end waiting for a key and
// make exactly the committed pictures, animations and data files; the guide shows each of them,
// and what it quotes of a key file or a data file is what the file holds.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/gif_support.h"
#include "support/replay_support.h"

namespace velmarin {
namespace {

namespace fs = std::filesystem;

// The golden folder is tests/golden of the source tree; the guide is docs/ beside tests/.
const fs::path docs_dir = fs::path(VELMARIN_GOLDEN_DIR).parent_path().parent_path() / "docs";

using testing::read_file;
using testing::read_lines;
using testing::read_png;
using testing::replay;
using testing::same_picture;

// What scripts/make-pictures makes of a key file: the runner's options of its "# make-pictures:"
// line, or else the picture images/NAME.png; and the greyscale copy of its PNG that a
// "# make-pictures-grey: FILE" line names. Files are relative to docs/.
struct Made {
    std::vector<std::string> options;                          // the other options, such as --scale 2
    std::vector<std::pair<std::string, std::string>> outputs;  // --png, --gif or --data, and the file
    std::string grey;                                          // the PNG in greyscale, if any
};

constexpr std::string_view grey_directive = "# make-pictures-grey:";

Made made_by(const fs::path& key_file) {
    constexpr std::string_view directive = "# make-pictures:";
    Made made;
    for (const std::string& line : read_lines(key_file)) {
        if (line.starts_with(grey_directive)) {
            std::istringstream(line.substr(grey_directive.size())) >> made.grey;
            continue;
        }
        if (!line.starts_with(directive)) continue;
        std::istringstream words(line.substr(directive.size()));
        for (std::string word; words >> word;) {
            if (word == "--png" || word == "--gif" || word == "--data") {
                std::string file;
                words >> file;
                made.outputs.emplace_back(word, file);
            } else {
                made.options.push_back(word);
            }
        }
    }
    if (made.outputs.empty())
        made.outputs.emplace_back("--png", "images/" + key_file.stem().string() + ".png");
    return made;
}

std::vector<fs::path> key_files() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(docs_dir / "keys"))
        if (entry.path().extension() == ".keys") files.push_back(entry.path());
    return files;
}

// The committed file and the one made now are the same: pictures and animations decoded, so that
// a change of an encoder alone does not count, data files byte for byte.
std::string difference(const std::string& option, const fs::path& committed, const fs::path& now) {
    if (!fs::exists(committed)) return "is missing";
    if (option == "--png") return same_picture(read_png(now), read_png(committed)) ? "" : "has other pixels";
    if (option == "--data") return read_file(now) == read_file(committed) ? "" : "has other values";
    const testing::StoredGif a = testing::read_gif(committed);
    const testing::StoredGif b = testing::read_gif(now);
    if (!a.error.empty() || !b.error.empty()) return "cannot be read: " + a.error + b.error;
    if (a.width != b.width || a.height != b.height || a.palette != b.palette ||
        a.frames.size() != b.frames.size())
        return "is another animation";
    for (std::size_t k = 0; k < a.frames.size(); ++k) {
        const testing::StoredFrame& f = a.frames[k];
        const testing::StoredFrame& g = b.frames[k];
        if (f.left != g.left || f.top != g.top || f.width != g.width || f.height != g.height ||
            f.delay_cs != g.delay_cs || f.colors != g.colors)
            return "differs from frame " + std::to_string(k) + " on";
    }
    return {};
}

// The committed greyscale copy is the picture made now as a black-and-white copier prints it:
// the same size, every pixel grey, each colour always one grey, and colours apart as greys.
std::string grey_difference(const fs::path& committed, const fs::path& now) {
    // convert's grey is a luma of the gamma-encoded primaries, which puts colours 10 apart in L*
    // from about 12 levels apart.
    constexpr int least_grey_apart = 12;
    if (!fs::exists(committed)) return "is missing";
    const RgbImage grey = read_png(committed);
    const RgbImage color = read_png(now);
    if (grey.width != color.width || grey.height != color.height) return "is of another size";
    std::map<std::array<std::uint8_t, 3>, int> grey_of;
    for (std::size_t i = 0; i + 2 < grey.rgb.size(); i += 3) {
        if (grey.rgb[i] != grey.rgb[i + 1] || grey.rgb[i] != grey.rgb[i + 2]) return "is not grey";
        const std::array<std::uint8_t, 3> c{color.rgb[i], color.rgb[i + 1], color.rgb[i + 2]};
        if (grey_of.emplace(c, grey.rgb[i]).first->second != grey.rgb[i]) return "has other pixels";
    }
    for (const auto& [c, g] : grey_of)
        for (const auto& [d, h] : grey_of)
            if (c < d && std::abs(g - h) < least_grey_apart) return "has colours too alike in grey";
    return {};
}

TEST(GuidePictures, EveryKeyScriptStillMakesItsFiles) {
    const std::vector<fs::path> scripts = key_files();
    ASSERT_FALSE(scripts.empty()) << docs_dir;

    for (const fs::path& script : scripts) {
        const std::string name = script.stem().string();
        const Made made = made_by(script);
        // Run as scripts/make-pictures runs them, with --keys-file; the files as made now go to
        // the build tree, where a person can look at them.
        std::vector<std::string> args{"--keys-file", script.string()};
        args.insert(args.end(), made.options.begin(), made.options.end());
        std::vector<fs::path> actual;
        for (const auto& [option, file] : made.outputs) {
            actual.push_back(fs::absolute("guide-" + name + "-" + fs::path(file).filename().string()));
            args.insert(args.end(), {option, actual.back().string()});
        }
        const testing::RunResult run = replay(args);
        ASSERT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_EQ(run.out, "end: waiting\n") << name << ".keys no longer fits the program";

        for (std::size_t k = 0; k < made.outputs.size(); ++k) {
            const auto& [option, file] = made.outputs[k];
            const std::string fault = difference(option, docs_dir / file, actual[k]);
            if (fault.empty()) {
                fs::remove(actual[k]);
            } else {
                ADD_FAILURE() << "docs/" << file << " " << fault << ": it is not what " << name
                              << ".keys makes now (" << actual[k]
                              << "); remake it with scripts/make-pictures";
            }
        }
        if (made.grey.empty()) continue;
        const fs::path png = docs_dir / made.outputs.front().second;
        const std::string fault = grey_difference(docs_dir / made.grey, png);
        EXPECT_EQ(fault, "") << "docs/" << made.grey << " against " << png
                             << "; remake it with scripts/make-pictures";
    }
}

// Every "](images/NAME.png)", "](images/NAME.gif)" and "](data/NAME.csv)" of the guide's links.
std::set<std::string> linked(const std::string& guide) {
    std::set<std::string> files;
    for (const std::string folder : {"images/", "data/"}) {
        const std::string link = "](" + folder;
        for (std::size_t at = guide.find(link); at != std::string::npos; at = guide.find(link, at + 1)) {
            const std::size_t name = at + 2;
            const std::size_t end = guide.find(')', name);
            if (end != std::string::npos) files.insert(guide.substr(name, end - name));
        }
    }
    return files;
}

TEST(GuidePictures, TheGuideShowsEveryFileAndEachHasItsScript) {
    std::set<std::string> made;
    for (const fs::path& script : key_files()) {
        const Made files = made_by(script);
        for (const auto& output : files.outputs) made.insert(output.second);
        if (!files.grey.empty()) made.insert(files.grey);
    }
    EXPECT_EQ(linked(read_file(docs_dir / "guide.md")), made);
}

// The lines of the guide that a code block of four blanks holds, block by block.
std::vector<std::vector<std::string>> code_blocks(const std::vector<std::string>& guide) {
    std::vector<std::vector<std::string>> blocks;
    bool in_block = false;
    for (std::size_t k = 0; k < guide.size(); ++k) {
        const std::string& line = guide[k];
        const bool code = line.starts_with("    ");
        const bool blank_inside =
            line.empty() && in_block && k + 1 < guide.size() && guide[k + 1].starts_with("    ");
        if (code || blank_inside) {
            if (!in_block) blocks.emplace_back();
            blocks.back().push_back(code ? line.substr(4) : std::string());
            in_block = true;
        } else {
            in_block = false;
        }
    }
    return blocks;
}

TEST(GuidePictures, TheLessonShownIsTheLessonFile) {
    const std::vector<std::string> lesson = read_lines(docs_dir / "keys" / "lesson.keys");
    ASSERT_FALSE(lesson.empty());
    bool found = false;
    for (const std::vector<std::string>& block : code_blocks(read_lines(docs_dir / "guide.md")))
        found = found || block == lesson;
    EXPECT_TRUE(found) << "the guide does not show docs/keys/lesson.keys as it is";
}

// The rows of the guide's table of a data file are rows of the file: "| 3 | -1.98 | | ... |" is
// the line "3,-1.98,,...".
TEST(GuidePictures, TheDataShownIsTheDataFile) {
    const std::vector<std::string> data = read_lines(docs_dir / "data" / "reciprocal.csv");
    ASSERT_FALSE(data.empty());
    const std::set<std::string> rows(data.begin(), data.end());
    std::size_t shown = 0;
    bool in_table = false;
    for (const std::string& line : read_lines(docs_dir / "guide.md")) {
        if (line == "| column | x | f | d1 | d2 | d3 | d4 | integral |") {
            in_table = true;
            continue;
        }
        if (!in_table || line.starts_with("|---")) continue;
        if (!line.starts_with("| ")) {
            in_table = false;
            continue;
        }
        // The cells between the bars, trimmed and joined by commas.
        std::string csv;
        std::istringstream cells(line.substr(1));
        for (std::string cell; std::getline(cells, cell, '|');) {
            const std::size_t first = cell.find_first_not_of(' ');
            const std::size_t last = cell.find_last_not_of(' ');
            csv += (first == std::string::npos ? std::string() : cell.substr(first, last - first + 1)) + ",";
        }
        csv.pop_back();
        EXPECT_TRUE(rows.contains(csv))
            << "the guide shows the row " << csv << ", which reciprocal.csv lacks";
        ++shown;
    }
    EXPECT_GT(shown, 0u) << "the guide shows no row of reciprocal.csv";
}

}  // namespace
}  // namespace velmarin
