// The runner's output files: a new file beside the target, renamed over it once complete.
#include "files/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

namespace velmarin {
namespace {

constexpr std::size_t buffer_bytes = 1 << 16;
constexpr int most_links = 40;         // as many as the kernel follows in one path
constexpr int most_temporaries = 100;  // names tried for the new file before giving up

struct SplitPath {
    std::string folder;  // "." for a bare name
    std::string name;    // empty when the path ends in a slash
};

SplitPath split(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// A hidden name beside the target for the new file, .velmarin-PID-N: as short whatever the
// target's name, so any name the folder takes can be written.
std::string temporary_name(const SplitPath& where, int attempt) {
    return where.folder + "/.velmarin-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
}

// The file's identity: device and inode of the file, or of its folder with the name a new file
// would get; the path alone when neither exists.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;
    bool operator==(const Identity&) const = default;
};

Identity identity(const std::string& path) {
    const std::string target = followed_links(path);
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0) return {status.st_dev, status.st_ino, {}};
    const SplitPath where = split(target);
    if (::stat(where.folder.c_str(), &status) == 0) return {status.st_dev, status.st_ino, where.name};
    return {0, 0, target};
}

// A link of /proc, such as /proc/self/fd/1 that /dev/stdout leads to, names an open descriptor
// (a pipe, a terminal, a file already open), not a path to follow.
bool names_a_descriptor(const std::string& link) {
    struct statfs system {};
    return ::statfs(split(link).folder.c_str(), &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

// The descriptor a link of /proc/self/fd names, or -1.
int descriptor_number(const std::string& link) {
    constexpr std::string_view own = "/proc/self/fd/";
    if (!link.starts_with(own) || link.size() == own.size()) return -1;
    int number = 0;
    for (const char ch : std::string_view(link).substr(own.size())) {
        if (ch < '0' || ch > '9' || number > 100'000) return -1;
        number = number * 10 + (ch - '0');
    }
    return number;
}

// followed_links, with what lstat says of the end of the links (exists: false when nothing is
// there); a descriptor's link is where it ends.
std::string follow_links(const std::string& path, struct stat& status, bool& exists) {
    std::string current = path;
    for (int n = 0; n < most_links; ++n) {
        exists = ::lstat(current.c_str(), &status) == 0;
        if (!exists || !S_ISLNK(status.st_mode) || names_a_descriptor(current)) return current;
        std::string link(PATH_MAX, '\0');
        const ssize_t size = ::readlink(current.c_str(), link.data(), link.size());
        if (size < 0) return current;
        link.resize(static_cast<std::size_t>(size));
        current = link.starts_with('/') ? link : split(current).folder + "/" + link;
    }
    return path;  // a loop: the write fails on it as the kernel reports
}

}  // namespace

std::string followed_links(const std::string& path) {
    struct stat status {};
    bool exists = false;
    return follow_links(path, status, exists);
}

bool is_standard_input(const std::string& path) {
    struct stat input {};
    struct stat status {};
    return ::fstat(STDIN_FILENO, &input) == 0 && !S_ISCHR(input.st_mode) &&
           ::stat(path.c_str(), &status) == 0 && status.st_dev == input.st_dev &&
           status.st_ino == input.st_ino;
}

bool same_file(const std::string& a, const std::string& b) {
    return a == b || identity(a) == identity(b);
}

OutputFile::OutputFile(const std::string& path) {
    open_new_file(path);
}

void OutputFile::open_new_file(const std::string& path) {
    struct stat status {};
    bool exists = false;
    target_ = follow_links(path, status, exists);
    if (!exists && errno != ENOENT) return fail(errno);
    if (exists && S_ISDIR(status.st_mode)) return fail(EISDIR);
    // Devices, pipes and descriptors keep no earlier contents to save: written as they are. One
    // of the runner's own descriptors (/dev/stdout) is written through a copy of it, so that what
    // follows on it, such as the end line, comes after the file, not over it.
    if (exists && !S_ISREG(status.st_mode)) {
        const int own = S_ISLNK(status.st_mode) ? descriptor_number(target_) : -1;
        fd_ = own >= 0 ? ::fcntl(own, F_DUPFD_CLOEXEC, 0)
                       : ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) fail(errno);
        return;
    }
    const SplitPath where = split(target_);
    if (where.name.empty()) return fail(EISDIR);
    replaces_ = true;
    fd_ = ::open(where.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    unnamed_ = fd_ >= 0;
    // File systems without unnamed files get a named one, removed again on every failure.
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        for (int attempt = 0; fd_ < 0 && attempt < most_temporaries; ++attempt) {
            temporary_ = temporary_name(where, attempt);
            fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST) break;
        }
        if (fd_ < 0) temporary_.clear();
    }
    if (fd_ < 0) return fail(errno);
    // The new file takes over the earlier one's permissions and, where the user may give files
    // away, its owner; otherwise it is the user's own, as any new file is.
    if (exists) {
        if (::fchmod(fd_, status.st_mode & 0777) != 0) return fail(errno);
        if (status.st_uid != ::geteuid() || status.st_gid != ::getegid()) {
            if (::fchown(fd_, status.st_uid, status.st_gid) != 0) errno = 0;
        }
    }
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void OutputFile::fail(int error) {
    if (error_ == 0) error_ = error;
}

std::string OutputFile::reason() const {
    return error_ == 0 ? std::string() : std::strerror(error_);
}

void OutputFile::write(const char* data, std::size_t size) {
    if (error_ != 0 || fd_ < 0) return;
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(buffer_bytes);
    if (buffered_ + size > buffer_bytes) {
        if (!flush_buffer()) return;
        if (size >= buffer_bytes) {
            for (std::size_t done = 0; done < size;) {
                const ssize_t wrote = ::write(fd_, data + done, size - done);
                if (wrote < 0 && errno == EINTR) continue;
                if (wrote < 0) return fail(errno);
                done += static_cast<std::size_t>(wrote);
            }
            return;
        }
    }
    std::memcpy(buffer_.get() + buffered_, data, size);
    buffered_ += size;
}

bool OutputFile::flush_buffer() {
    for (std::size_t done = 0; done < buffered_;) {
        const ssize_t wrote = ::write(fd_, buffer_.get() + done, buffered_ - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) {
            fail(errno);
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    buffered_ = 0;
    return true;
}

// An unnamed file gets a name beside the target first (linkat cannot replace a name), then every
// new file is renamed over the target: at no moment does the target's name hold a partial file.
bool OutputFile::put_in_place() {
    if (unnamed_) {
        const SplitPath where = split(target_);
        const std::string by_descriptor = "/proc/self/fd/" + std::to_string(fd_);
        for (int attempt = 0; temporary_.empty() && attempt < most_temporaries; ++attempt) {
            const std::string name = temporary_name(where, attempt);
            // The descriptor itself needs a privilege; its /proc name serves everyone else.
            if (::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ||
                (errno != EEXIST &&
                 ::linkat(AT_FDCWD, by_descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)) {
                temporary_ = name;
            } else if (errno != EEXIST) {
                fail(errno);
                return false;
            }
        }
        if (temporary_.empty()) {
            fail(EEXIST);
            return false;
        }
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) {
        fail(errno);
        return false;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail(errno);
        return false;
    }
    return true;
}

bool OutputFile::commit() {
    if (error_ == 0 && fd_ >= 0 && flush_buffer()) {
        if (replaces_) {
            committed_ = put_in_place();
        } else {
            committed_ = ::close(std::exchange(fd_, -1)) == 0;
            if (!committed_) fail(errno);
        }
    }
    return committed_ && error_ == 0;
}

OutputFileBuffer::OutputFileBuffer(OutputFile& file)
    : file_(file), area_(std::make_unique_for_overwrite<char[]>(buffer_bytes)) {
    setp(area_.get(), area_.get() + buffer_bytes);
}

OutputFileBuffer::~OutputFileBuffer() {
    sync();
}

OutputFileBuffer::int_type OutputFileBuffer::overflow(int_type ch) {
    sync();
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
}

int OutputFileBuffer::sync() {
    file_.write(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(area_.get(), area_.get() + buffer_bytes);
    return 0;
}

}  // namespace velmarin
