// Key files of the headless runner: a file read whole, its comments and line ends taken out.
#include "platform/key_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/key_script.h"

namespace velmarin {

// Each line is checked on its own, so a fault is found on its line and a key name never runs on
// into the next line; lines of whole keys joined give the same keys as each line alone.
KeyFile key_file_script(std::string_view text) {
    KeyFile file;
    file.script.reserve(text.size());
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        ++number;
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        if (line.starts_with('#')) continue;
        if (std::string fault = key_script_fault(line); !fault.empty()) {
            file.script.clear();
            file.error = std::move(fault);
            file.error_line = number;
            return file;
        }
        file.script += line;
    }
    return file;
}

namespace {
constexpr std::string_view standard_input_path = "-";
}  // namespace

std::string read_whole_file(const std::string& path, std::string& text) {
    const bool standard_input = path == standard_input_path;
    const int fd = standard_input ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat status {};
    std::size_t chunk = 1 << 16;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        chunk = static_cast<std::size_t>(status.st_size) + 1;  // one read, and one to see the end
    text.clear();
    std::string reason;
    for (;;) {
        const std::size_t had = text.size();
        text.resize(had + chunk);
        const ssize_t got = ::read(fd, text.data() + had, chunk);
        if (got < 0 && errno == EINTR) {
            text.resize(had);
            continue;
        }
        text.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0) reason = std::strerror(errno);
        if (got <= 0) break;
    }
    if (!standard_input) ::close(fd);
    return reason;
}

LoadedKeyFile load_key_file(const std::string& path) {
    const std::string shown = path == standard_input_path ? "standard input" : path;
    std::string text;
    if (std::string reason = read_whole_file(path, text); !reason.empty())
        return {{}, "cannot read " + shown + ": " + reason};
    KeyFile file = key_file_script(text);
    if (!file.error.empty()) return {{}, shown + ":" + std::to_string(file.error_line) + ": " + file.error};
    return {std::move(file.script), {}};
}

}  // namespace velmarin
