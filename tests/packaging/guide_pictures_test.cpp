// The user guide's pictures against the program: every docs/keys script, run by the built
// velmarin-replay, must still end waiting for a key and draw exactly the committed picture.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/replay_support.h"

namespace velmarin {
namespace {

namespace fs = std::filesystem;

// The golden folder is tests/golden of the source tree; the guide is docs/ beside tests/.
const fs::path docs_dir = fs::path(VELMARIN_GOLDEN_DIR).parent_path().parent_path() / "docs";

using testing::read_file;
using testing::read_png;
using testing::run_replay;
using testing::same_picture;

TEST(GuidePictures, EveryKeyScriptStillDrawsItsPicture) {
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::directory_iterator(docs_dir / "keys"))
        if (entry.path().extension() == ".keys") scripts.push_back(entry.path());
    ASSERT_FALSE(scripts.empty()) << docs_dir;

    for (const fs::path& script : scripts) {
        const std::string name = script.stem().string();
        // The picture as drawn now goes to the build tree, where a person can look at it.
        const fs::path actual = fs::absolute("guide-" + name + ".actual.png");
        const fs::path out = fs::absolute("guide-" + name + ".out");
        // Run as scripts/make-pictures runs them: key files of the runner's --keys-file.
        ASSERT_EQ(run_replay({"--keys-file", script.string(), "--png", actual}, {.out = out}), 0) << name;
        EXPECT_EQ(read_file(out), "end: waiting\n") << name << ".keys no longer fits the program";

        // Compared decoded, so that a change of the PNG encoder alone does not count as a change.
        const RgbImage committed = read_png(docs_dir / "images" / (name + ".png"));
        ASSERT_NE(committed.width, 0) << "docs/images/" << name << ".png is missing";
        if (same_picture(read_png(actual), committed)) {
            fs::remove(actual);
        } else {
            ADD_FAILURE() << "docs/images/" << name << ".png is not what the program draws now (" << actual
                          << "); remake the pictures with scripts/make-pictures";
        }
        fs::remove(out);
    }
}

TEST(GuidePictures, TheGuideShowsEveryPictureAndEachHasItsScript) {
    const std::string guide = read_file(docs_dir / "guide.md");
    std::set<std::string> shown;
    // Every "](images/NAME.png)" of the guide's picture links.
    const std::string link = "](images/";
    for (std::size_t at = guide.find(link); at != std::string::npos; at = guide.find(link, at + 1)) {
        const std::size_t name = at + link.size();
        const std::size_t end = guide.find(".png)", name);
        if (end != std::string::npos) shown.insert(guide.substr(name, end - name));
    }

    std::set<std::string> scripted;
    for (const auto& entry : fs::directory_iterator(docs_dir / "keys"))
        if (entry.path().extension() == ".keys") scripted.insert(entry.path().stem().string());
    EXPECT_EQ(shown, scripted);
}

}  // namespace
}  // namespace velmarin
