// Key scripts of the headless runner and the tests: text in which every character is one key
// press and {name} one special key.
#include "platform/key_script.h"

#include "platform/named_keys.h"
#include "platform/quoted_text.h"

namespace velmarin {
namespace {

// One key of a script: how many bytes it takes, and the key, or the fault that stops the script.
struct ScannedKey {
    std::size_t length = 0;
    std::string key;
    std::string error;
};

// A fault quotes at most the first excerpt_bytes of a name, escaped: a name may be megabytes long
// or hold control characters.
ScannedKey scan_key(std::string_view script, std::size_t at) {
    const std::size_t length = key_length(script, at);
    const std::string_view text = script.substr(at, length);
    if (text.front() != '{') return {length, std::string(text), {}};
    if (text == "{{") return {length, "{", {}};
    if (text.back() != '}') return {0, {}, "unterminated key name {" + excerpt(text.substr(1))};
    const std::string_view name = text.substr(1, length - 2);
    if (const NamedKey* const k = find_named_key(name)) return {length, k->key(), {}};
    return {0, {}, "unknown key name {" + excerpt(name, "}")};
}

}  // namespace

std::size_t key_length(std::string_view script, std::size_t pos) {
    if (script[pos] != '{') return 1;
    if (pos + 1 < script.size() && script[pos + 1] == '{') return 2;
    const std::size_t close = script.find('}', pos + 1);
    return close == std::string_view::npos ? script.size() - pos : close - pos + 1;
}

std::size_t key_count(std::string_view script) {
    std::size_t keys = 0;
    for (std::size_t at = 0; at < script.size(); at += key_length(script, at)) ++keys;
    return keys;
}

std::vector<std::string_view> key_names() {
    std::vector<std::string_view> names;
    for (const NamedKey& k : named_keys) names.push_back(k.name);
    return names;
}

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

std::string key_script_text(std::string_view key) {
    if (key == " ") return std::string(key);
    for (const NamedKey& k : named_keys) {
        // Appended piece by piece: gcc 12 takes "{" + name + "}" for an overlapping copy at -O3.
        if (key == k.key()) return std::string("{").append(k.name).append("}");
    }
    if (key == "{") return "{{";
    if (key.size() != 1 || key == "\n") return {};
    return std::string(key);
}

ScriptKey key_at(std::string_view script, std::size_t at) {
    ScannedKey scanned = scan_key(script, at);
    if (!scanned.error.empty()) return {{}, script.size()};
    return {std::move(scanned.key), at + scanned.length};
}

}  // namespace velmarin
