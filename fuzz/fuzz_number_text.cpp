// libFuzzer target: the number texts on any input (number_text_checks.h).
#include <cstdio>
#include <cstdlib>

#include "fuzz/number_text_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const velmarin::FuzzVerdict verdict = velmarin::check_number_input(data, size);
    if (!verdict.fault.empty()) {
        std::fprintf(stderr, "%s\n", verdict.fault.c_str());
        std::abort();
    }
    return 0;
}
