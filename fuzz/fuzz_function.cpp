// libFuzzer target: function texts in both notations, translated and evaluated (function_checks.h).
#include <cstdio>
#include <cstdlib>

#include "fuzz/function_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const velmarin::FuzzVerdict verdict = velmarin::check_function_input(data, size);
    if (verdict.refused) return -1;
    if (!verdict.fault.empty()) {
        std::fprintf(stderr, "%s\n", verdict.fault.c_str());
        std::abort();
    }
    return 0;
}
