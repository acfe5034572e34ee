// The user guide's pictures against the program: every docs/keys script, run by the built
// velmarin-replay, must still end waiting for a key and draw exactly the committed picture.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace velmarin {
namespace {

namespace fs = std::filesystem;

// The golden folder is tests/golden of the source tree; the guide is docs/ beside tests/.
const fs::path docs_dir = fs::path(VELMARIN_GOLDEN_DIR).parent_path().parent_path() / "docs";

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The key script format of scripts/make-pictures: # lines are comments, the rest is joined.
std::string key_script(const fs::path& path) {
    std::ifstream in(path);
    std::string keys;
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with('#')) keys += line;
    return keys;
}

std::string quoted(const std::string& word) {
    std::string q = "'";
    for (const char ch : word) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
}

struct Picture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::uint8_t> rgb;
    bool operator==(const Picture&) const = default;
};

// Compared decoded, so that a change of the PNG encoder alone does not count as a change.
Picture read_png(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
    image.format = PNG_FORMAT_RGB;
    Picture picture{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) return {};
    return picture;
}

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
        const std::string command = quoted(VELMARIN_REPLAY) + " --keys " + quoted(key_script(script)) +
                                    " --png " + quoted(actual.string()) + " >" + quoted(out.string());
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << name;
        EXPECT_EQ(read_file(out), "end: waiting\n") << name << ".keys no longer fits the program";

        const Picture committed = read_png(docs_dir / "images" / (name + ".png"));
        ASSERT_NE(committed.width, 0u) << "docs/images/" << name << ".png is missing";
        if (read_png(actual) == committed) {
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
    const std::regex picture(R"(\]\(images/([a-z0-9-]+)\.png\))");
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), picture); it != std::sregex_iterator();
         ++it)
        shown.insert((*it)[1].str());

    std::set<std::string> scripted;
    for (const auto& entry : fs::directory_iterator(docs_dir / "keys"))
        if (entry.path().extension() == ".keys") scripted.insert(entry.path().stem().string());
    EXPECT_EQ(shown, scripted);
}

}  // namespace
}  // namespace velmarin
