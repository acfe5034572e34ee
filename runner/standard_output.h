// The end of both programs' output: what they print on standard output is their answer (the
// runner's end lines, --help, --version), so a failed write of it is an error, never silent.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace velmarin {

// Writes text to standard output and flushes it; on failure says why on standard error and gives
// false. The reason is that of the first call that failed, the write or the flush.
inline bool standard_output_written(std::string_view program, std::string_view text) {
    errno = 0;
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
    const int error = errno != 0 ? errno : EIO;
    std::fprintf(stderr, "%.*s: cannot write standard output: %s\n", static_cast<int>(program.size()),
                 program.data(), std::strerror(error));
    return false;
}

}  // namespace velmarin
