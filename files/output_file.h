// The runner's output files and the window's record of keys, written whole or not at all: the
// bytes go to a new file in the target's folder, which takes the target's name by a rename only
// once every byte is written, so a failed run (a full disk, a write error, a kill) leaves the
// earlier file as it was and nothing partial under its name. Devices and pipes, which keep no
// earlier contents, are written directly.
#pragma once

#include <cstddef>
#include <memory>
#include <streambuf>
#include <string>

namespace velmarin {

class OutputFile {
public:
    // Creates the new file; a failure is kept for commit() to report.
    explicit OutputFile(const std::string& path);
    // A file never committed is removed, and the target keeps its earlier contents.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Bytes after a failure are dropped: the first failure is the one reported.
    void write(const char* data, std::size_t size);
    // Writes what is buffered and puts the file in the target's place; false on any failure so far.
    bool commit();
    // Why the file could not be written, as the C library words it ("No space left on device").
    std::string reason() const;

private:
    void open_new_file(const std::string& path);
    void fail(int error);
    bool flush_buffer();
    bool put_in_place();

    std::string target_;     // where the file ends up: the path given, its links followed
    std::string temporary_;  // the new file's own name while it has one
    int fd_ = -1;
    bool replaces_ = false;  // written beside the target and renamed over it
    bool unnamed_ = false;   // made without a name (O_TMPFILE): a killed run leaves nothing
    bool committed_ = false;
    int error_ = 0;
    std::unique_ptr<char[]> buffer_;
    std::size_t buffered_ = 0;
};

// An OutputFile as a std::streambuf, for writers that take a std::ostream.
class OutputFileBuffer : public std::streambuf {
public:
    explicit OutputFileBuffer(OutputFile& file);
    ~OutputFileBuffer() override;

protected:
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    OutputFile& file_;
    std::unique_ptr<char[]> area_;
};

// The path a write to path replaces: path itself, or the file its symbolic links lead to.
std::string followed_links(const std::string& path);

// Whether path leads to the file that standard input reads (a key file given as "-"); never for a
// character device, which keeps nothing.
bool is_standard_input(const std::string& path);

// Whether writes to the two paths would end in one file: the same file through any links, or the
// same new name in the same folder.
bool same_file(const std::string& a, const std::string& b);

}  // namespace velmarin
