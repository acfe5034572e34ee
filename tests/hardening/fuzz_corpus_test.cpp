// The fuzzers' committed corpus as regression tests: every seed, and every finding once copied
// into fuzz/corpus/, runs through the fuzzers' own checks in the normal and sanitizer suites.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/function_checks.h"
#include "fuzz/number_text_checks.h"
#include "fuzz/program_checks.h"

namespace velmarin {
namespace {

namespace fs = std::filesystem;

const fs::path corpus_dir = fs::path(VELMARIN_GOLDEN_DIR) / ".." / ".." / "fuzz" / "corpus";

std::vector<std::uint8_t> bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs every file of one corpus through its check; returns how many there were.
template <class Check>
int run_corpus(const std::string& name, Check check) {
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(corpus_dir / name)) {
        const std::vector<std::uint8_t> input = bytes_of(entry.path());
        const FuzzVerdict verdict = check(input);
        EXPECT_FALSE(verdict.refused) << name << '/' << entry.path().filename().string();
        EXPECT_EQ(verdict.fault, "") << name << '/' << entry.path().filename().string();
        ++files;
    }
    return files;
}

TEST(FuzzCorpus, FunctionTextsTranslateAndEvaluateCleanly) {
    EXPECT_GT(run_corpus("function",
                         [](const std::vector<std::uint8_t>& in) {
                             return check_function_input(in.data(), in.size());
                         }),
              10);
}

TEST(FuzzCorpus, NumberTextsKeepTheirShapes) {
    EXPECT_GT(run_corpus("number_text",
                         [](const std::vector<std::uint8_t>& in) {
                             return check_number_input(in.data(), in.size());
                         }),
              10);
}

TEST(FuzzCorpus, KeyScriptsNeitherCrashNorHang) {
    EXPECT_GT(run_corpus("program",
                         [](const std::vector<std::uint8_t>& in) {
                             return check_key_script(
                                 std::string_view(reinterpret_cast<const char*>(in.data()), in.size()));
                         }),
              20);
}

// The counter itself: a key that leads to endless screen calls is cut off and told from a run that
// is merely long.
TEST(FuzzCorpus, CountingScreenTellsAHangFromALongRun) {
    struct Case {
        const char* what;
        CallLimits limits;
        int keys;
        int calls_per_key;
        bool hung;
        bool cut_off;
    } const cases[] = {
        {"within both limits", {10, 100}, 5, 10, false, false},
        {"one call too many for a key", {10, 100}, 1, 11, true, false},
        {"a long run of short keys", {10, 100}, 20, 10, false, true},
    };
    for (const Case& c : cases) {
        VirtualScreen inner;
        for (int k = 0; k < c.keys; ++k) inner.push_key("k");
        CountingScreen counted(inner, c.limits);
        try {
            for (int k = 0; k < c.keys; ++k) {
                for (int i = 1; i < c.calls_per_key; ++i) counted.set_pixel(0, 0, 1);
                counted.read_key();
            }
        } catch (const ScreenGone& gone) {
            EXPECT_EQ(gone.reason, ScreenGone::Reason::limit_reached) << c.what;
        }
        EXPECT_EQ(counted.hung(), c.hung) << c.what;
        EXPECT_EQ(counted.cut_off(), c.cut_off) << c.what;
    }
}

}  // namespace
}  // namespace velmarin
