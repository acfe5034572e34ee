// libFuzzer target: the whole program fed any key script (program_checks.h). A finding replays
// as velmarin-replay --keys "$(cat FILE)".
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/program_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const velmarin::FuzzVerdict verdict =
        velmarin::check_key_script(std::string_view(reinterpret_cast<const char*>(data), size));
    if (verdict.refused) return -1;
    if (!verdict.fault.empty()) {
        std::fprintf(stderr, "%s\n", verdict.fault.c_str());
        std::abort();
    }
    return 0;
}
