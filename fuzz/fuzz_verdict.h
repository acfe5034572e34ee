// What one fuzz input came to: refused (kept out of the corpus), or run, with the fault it showed.
// The fuzzers abort on a fault; the hardening tests run the committed corpus through the same checks.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace velmarin {

struct FuzzVerdict {
    bool refused = false;  // not an input the program can meet
    std::string fault;     // empty when the input ran cleanly
};

// A fault naming what was wrong, the text concerned and the value it was made from.
inline std::string fault_text(std::string_view what, std::string_view text, double x) {
    char value[32];
    std::snprintf(value, sizeof value, "%.17g", x);
    return std::string(what) + ": \"" + std::string(text) + "\" for " + value;
}

}  // namespace velmarin
