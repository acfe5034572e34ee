// Key files without end (/dev/zero, /dev/urandom, a pipe that never closes) and one larger than
// the limit: velmarin-replay reads no further than its limit and refuses them, within a memory
// bound that an input read whole would break at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/key_file.h"
#include "support/memory_limit.h"
#include "support/replay_support.h"

namespace velmarin {
namespace {

using testing::ReplayFolder;
using testing::RunResult;

class EndlessKeyFiles : public ReplayFolder {};

// Some room above the limit: the text read and the program itself.
constexpr int memory_bound_mb = static_cast<int>(key_file_max_mb) * 4;

TEST_F(EndlessKeyFiles, AreRefusedAtTheLimitWithinBoundedMemory) {
    // A sparse file larger than the limit, which takes no room on the disk.
    const std::filesystem::path sparse = file("sparse.keys");
    std::ofstream{sparse};
    std::filesystem::resize_file(sparse, key_file_max_bytes + 1);
    const std::string limited = testing::memory_limit_prefix(memory_bound_mb) + " timeout 120";
    struct Case {
        std::string keys_file;
        std::string prefix;
        std::string shown;  // the file as the complaint names it
    } const cases[] = {
        {"/dev/zero", limited, "/dev/zero"},
        {"/dev/urandom", limited, "/dev/urandom"},
        {sparse.string(), limited, sparse.string()},
        {"-", "sh -c '" + limited + " \"$0\" \"$@\" </dev/zero'", "standard input"},
        {"-", "sh -c 'yes | (" + limited + " \"$0\" \"$@\")'", "standard input"},
    };
    for (const Case& c : cases) {
        const RunResult run =
            replay({"--keys-file", c.keys_file, "--png", file("never.png")}, {.prefix = c.prefix});
        EXPECT_EQ(run.status, 2) << c.prefix << " " << c.keys_file << ": " << run.err;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
                  "velmarin-replay: " + c.shown + ": larger than 64 MB")
            << c.prefix;
        EXPECT_EQ(run.out, "") << c.prefix;
        EXPECT_FALSE(std::filesystem::exists(file("never.png"))) << c.prefix;
    }
}

}  // namespace
}  // namespace velmarin
