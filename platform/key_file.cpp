// Key files of the headless runner: a file read whole up to a limit, its comments and line ends
// taken out.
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
// into the next line; lines of whole keys joined give the same keys as each line alone. A kept
// line moves down over what was dropped before it, never past its own start.
KeyFile key_file_script(std::string text) {
    KeyFile file;
    std::size_t kept = 0;
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        std::string_view line =
            std::string_view(text).substr(start, end == text.npos ? text.npos : end - start);
        start = end == text.npos ? text.size() : end + 1;
        ++number;
        if (end != text.npos && line.ends_with('\r')) line.remove_suffix(1);
        if (line.starts_with('#')) continue;
        if (std::string fault = key_script_fault(line); !fault.empty()) {
            file.error = std::move(fault);
            file.error_line = number;
            return file;
        }
        std::memmove(text.data() + kept, line.data(), line.size());
        kept += line.size();
    }
    text.resize(kept);
    file.script = std::move(text);
    return file;
}

namespace {
constexpr std::string_view standard_input_path = "-";
constexpr std::size_t read_chunk = 1 << 16;
}  // namespace

FileText read_file_within(const std::string& path, std::size_t max_bytes) {
    FileText file;
    const bool standard_input = path == standard_input_path;
    const int fd = standard_input ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        file.error = std::strerror(errno);
        return file;
    }
    // A file whose size is known is read in one go into room for one byte more, which sees its
    // end; one larger than the limit is not read at all. Other input fills the room it has, which
    // grows a chunk at a time.
    std::string& text = file.text;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        const auto size = static_cast<std::size_t>(status.st_size);
        file.larger = size > max_bytes;
        if (!file.larger) text.reserve(size + 1);
    }
    while (!file.larger) {
        const std::size_t had = text.size();
        const std::size_t room = text.capacity() - had;
        const std::size_t want = std::min(room > 0 ? room : read_chunk, max_bytes + 1 - had);
        text.resize(had + want);
        const ssize_t got = ::read(fd, text.data() + had, want);
        if (got < 0 && errno == EINTR) {
            text.resize(had);
            continue;
        }
        text.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0) file.error = std::strerror(errno);
        if (got <= 0) break;
        file.larger = text.size() > max_bytes;
    }
    if (!standard_input) ::close(fd);
    if (file.larger) std::string().swap(text);
    return file;
}

LoadedKeyFile load_key_file(const std::string& path) {
    const std::string shown = path == standard_input_path ? "standard input" : path;
    FileText read = read_file_within(path, key_file_max_bytes);
    if (!read.error.empty()) return {{}, "cannot read " + shown + ": " + read.error};
    if (read.larger) return {{}, shown + ": larger than " + std::to_string(key_file_max_mb) + " MB"};
    KeyFile file = key_file_script(std::move(read.text));
    if (!file.error.empty()) return {{}, shown + ":" + std::to_string(file.error_line) + ": " + file.error};
    return {std::move(file.script), {}};
}

std::string key_file_limit_text() {
    return "key files up to " + std::to_string(key_file_max_mb) + " MB";
}

}  // namespace velmarin
