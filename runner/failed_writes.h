// Both programs report a failed write in their own words: a write to a closed pipe (SIGPIPE) or
// past the file size limit (SIGXFSZ) would otherwise end them at once with nothing said.
#pragma once

#include <csignal>

namespace velmarin {

// From here on such a write fails with its reason (EPIPE, EFBIG), which the caller reports; the
// first thing main does.
inline void let_writes_fail() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace velmarin
