// The table of named keys: each found by its name and typed by a key script as its key, and a
// chord's code the control code of its letter, at that letter's place on the keyboard.
#include "platform/named_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/key_script.h"

namespace velmarin {
namespace {

TEST(NamedKeys, EachIsFoundByItsNameAndTypedAsItsKey) {
    std::set<std::string> keys;
    for (const NamedKey& k : named_keys) {
        const std::string name(k.name);
        EXPECT_EQ(find_named_key(k.name), &k) << name;
        EXPECT_EQ(parse_key_script("{" + name + "}").keys, std::vector<std::string>{k.key()}) << name;
        EXPECT_TRUE(keys.insert(k.key()).second) << name << ": another name has its key";
        EXPECT_EQ(k.key().size(), k.extended ? 2U : 1U) << name;
        if (k.ctrl_letter != 0) {
            EXPECT_EQ(k.code, k.ctrl_letter - 'a' + 1) << name;
            EXPECT_EQ(k.browser_code, "Key" + std::string(1, static_cast<char>(k.ctrl_letter - 'a' + 'A')))
                << name;
            EXPECT_EQ(find_ctrl_chord(k.ctrl_letter), &k) << name;
            EXPECT_TRUE(k.browser_key.empty()) << name;
        } else {
            EXPECT_FALSE(k.browser_key.empty()) << name;
        }
    }
    EXPECT_EQ(find_named_key("Enter"), nullptr) << "names are lower case";
    EXPECT_EQ(find_named_key(""), nullptr);
    EXPECT_EQ(find_ctrl_chord('a'), nullptr);
    EXPECT_EQ(find_ctrl_chord(0), nullptr);
}

}  // namespace
}  // namespace velmarin
