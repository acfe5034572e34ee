// Key scripts of the headless runner and the tests: text in which every character is one key
// press and {name} one special key.
#include "platform/key_script.h"

#include <array>

#include "platform/screen_services.h"

namespace velmarin {
namespace {

struct NamedKey {
    std::string_view name;
    char code;      // the character, or the scan code of an extended key
    bool extended;  // sent as code 0 followed by the scan code
};

constexpr std::array<NamedKey, 12> named_keys{{
    {"enter", keys::enter, false},
    {"esc", keys::esc, false},
    {"bs", keys::backspace, false},
    {"^g", keys::ctrl_g, false},
    {"^t", keys::ctrl_t, false},
    {"^v", keys::ctrl_v, false},
    {"up", keys::scan_up, true},
    {"down", keys::scan_down, true},
    {"left", keys::scan_left, true},
    {"right", keys::scan_right, true},
    {"ins", keys::scan_ins, true},
    {"del", keys::scan_del, true},
}};

}  // namespace

KeyScript parse_key_script(std::string_view script) {
    KeyScript result;
    std::size_t at = 0;
    while (at < script.size()) {
        const char ch = script[at];
        if (ch != '{') {
            result.keys.emplace_back(1, ch);
            ++at;
            continue;
        }
        if (at + 1 < script.size() && script[at + 1] == '{') {
            result.keys.emplace_back(1, '{');
            at += 2;
            continue;
        }
        const std::size_t close = script.find('}', at + 1);
        if (close == std::string_view::npos) {
            result.keys.clear();
            result.error = "unterminated key name " + std::string(script.substr(at));
            return result;
        }
        const std::string_view name = script.substr(at + 1, close - at - 1);
        bool known = false;
        for (const NamedKey& k : named_keys) {
            if (k.name == name) {
                result.keys.push_back(k.extended ? keys::extended(k.code) : std::string(1, k.code));
                known = true;
                break;
            }
        }
        if (!known) {
            result.keys.clear();
            result.error = "unknown key name {" + std::string(name) + "}";
            return result;
        }
        at = close + 1;
    }
    return result;
}

}  // namespace velmarin
