// The program fuzzer's check: the whole program on a virtual screen, fed any key script (the text
// velmarin-replay --keys takes), neither crashes nor hangs: no key may lead to more screen calls
// than the busiest graph needs (counting_screen.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "fuzz/counting_screen.h"
#include "fuzz/fuzz_verdict.h"
#include "platform/key_script.h"
#include "platform/virtual_screen.h"
#include "settings/main_flow.h"
#include "settings/program.h"

namespace velmarin {

// A keyboard sends no NUL on its own and nothing above ASCII; such scripts are refused.
inline bool typeable(std::string_view script) {
    for (const char c : script) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0 || byte >= 0x80) return false;
    }
    return true;
}

inline FuzzVerdict check_key_script(std::string_view script) {
    if (!typeable(script)) return {true, {}};
    KeyScript parsed = parse_key_script(script);
    if (!parsed.error.empty()) return {true, {}};

    VirtualScreen screen(parsed.keys);
    CountingScreen counted(screen, CallLimits{});
    auto program = std::make_unique<Program>(counted);  // the sample table alone is 46 kB
    run_program(*program);
    if (counted.hung()) {
        return {false, "hang: key " + std::to_string(counted.keys_read()) + " led to more than " +
                           std::to_string(CallLimits{}.per_key) + " screen calls"};
    }
    return {};
}

}  // namespace velmarin
