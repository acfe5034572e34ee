// The end of both programs' output: what they print on standard output is their answer (the
// runner's end lines, --help, --version), so a failed write of it is an error, never silent.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace velmarin {

// Flushes standard output; on failure says why on standard error and gives false.
inline bool standard_output_flushed(std::string_view program) {
    errno = 0;
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
    const int error = errno != 0 ? errno : EIO;
    std::fprintf(stderr, "%.*s: cannot write standard output: %s\n", static_cast<int>(program.size()),
                 program.data(), std::strerror(error));
    return false;
}

}  // namespace velmarin
