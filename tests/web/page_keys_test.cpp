// The page's on-screen keys against the table of named keys: each button names a key of the table,
// and every named key has its button, once.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/named_keys.h"

namespace velmarin {
namespace {

// The values of every data-key attribute of the page, in order; a value the test cannot read is
// a failure, so that no button goes unchecked.
std::vector<std::string> data_keys(const std::string& html) {
    std::vector<std::string> values;
    const std::string attribute = "data-key=";
    for (std::size_t at = html.find(attribute); at != std::string::npos; at = html.find(attribute, at)) {
        at += attribute.size();
        const char quote = at < html.size() ? html[at] : '\0';
        const std::size_t end = quote == '"' || quote == '\'' ? html.find(quote, at + 1) : std::string::npos;
        if (end == std::string::npos) {
            ADD_FAILURE() << "an unquoted data-key at byte " << at;
            break;
        }
        values.push_back(html.substr(at + 1, end - at - 1));
        at = end;
    }
    return values;
}

TEST(PageKeys, TheOnScreenKeysAreTheNamedKeys) {
    std::ifstream file(VELMARIN_PAGE_HTML, std::ios::binary);
    ASSERT_TRUE(file) << VELMARIN_PAGE_HTML;
    const std::string html{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::vector<std::string> names = data_keys(html);
    for (const std::string& name : names)
        EXPECT_NE(find_named_key(name), nullptr) << "data-key=\"" << name << '"';
    // The blank has no key of the page's own: every keyboard, a phone's too, has one.
    for (const NamedKey& k : named_keys) {
        if (k.key() == " ") continue;
        EXPECT_EQ(std::count(names.begin(), names.end(), k.name), 1) << k.name;
    }
}

}  // namespace
}  // namespace velmarin
