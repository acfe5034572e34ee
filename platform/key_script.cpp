// Key scripts of the headless runner and the tests: text in which every character is one key
// press and {name} one special key.
#include "platform/key_script.h"

#include <array>

#include "platform/quoted_text.h"
#include "platform/screen_services.h"

namespace velmarin {
namespace {

constexpr std::array<keys::NamedKey, 12> named_keys{{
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

// One key of a script: how many bytes it takes, and the key, or the fault that stops the script.
struct ScannedKey {
    std::size_t length = 0;
    std::string key;
    std::string error;
};

// A fault quotes at most the first excerpt_bytes of a name, escaped: a name may be megabytes long
// or hold control characters.
ScannedKey scan_key(std::string_view script, std::size_t at) {
    const char ch = script[at];
    if (ch != '{') return {1, std::string(1, ch), {}};
    if (at + 1 < script.size() && script[at + 1] == '{') return {2, "{", {}};
    const std::size_t close = script.find('}', at + 1);
    if (close == std::string_view::npos)
        return {0, {}, "unterminated key name {" + excerpt(script.substr(at + 1))};
    const std::string_view name = script.substr(at + 1, close - at - 1);
    for (const keys::NamedKey& k : named_keys) {
        if (k.name == name) return {close - at + 1, k.key(), {}};
    }
    return {0, {}, "unknown key name {" + excerpt(name, "}")};
}

}  // namespace

KeyScript parse_key_script(std::string_view script) {
    KeyScript result;
    for (std::size_t at = 0; at < script.size();) {
        ScannedKey scanned = scan_key(script, at);
        if (!scanned.error.empty()) {
            result.keys.clear();
            result.error = std::move(scanned.error);
            return result;
        }
        result.keys.push_back(std::move(scanned.key));
        at += scanned.length;
    }
    return result;
}

std::string key_script_fault(std::string_view script) {
    for (std::size_t at = 0; at < script.size();) {
        ScannedKey scanned = scan_key(script, at);
        if (!scanned.error.empty()) return std::move(scanned.error);
        at += scanned.length;
    }
    return {};
}

ScriptKey key_at(std::string_view script, std::size_t at) {
    ScannedKey scanned = scan_key(script, at);
    if (!scanned.error.empty()) return {{}, script.size()};
    return {std::move(scanned.key), at + scanned.length};
}

}  // namespace velmarin
