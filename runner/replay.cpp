// velmarin-replay: runs the whole program on a virtual screen from a key script and writes what
// it shows. A long script is parsed a piece at a time, so a script of many megabytes never sits in
// memory as one key string each.
#include "runner/replay.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

#include "files/data_table.h"
#include "platform/command_line.h"
#include "platform/key_file.h"
#include "platform/key_script.h"
#include "platform/virtual_screen.h"
#include "runner/options.h"
#include "runner/outputs.h"
#include "settings/main_flow.h"

namespace velmarin {
namespace {

constexpr std::string_view program_name = "velmarin-replay";
constexpr std::size_t keys_per_piece = 4096;

// Cuts a script into pieces of up to keys_per_piece keys, each ending between two keys.
class ScriptPieces {
public:
    explicit ScriptPieces(std::string_view script) : script_(script) {}

    bool done() const { return pos_ >= script_.size(); }

    std::string_view next() {
        const std::size_t start = pos_;
        for (std::size_t n = 0; n < keys_per_piece && pos_ < script_.size(); ++n) {
            pos_ += key_length(script_, pos_);
        }
        return script_.substr(start, pos_ - start);
    }

private:
    std::string_view script_;
    std::size_t pos_ = 0;
};

// The virtual screen, fed from the script a piece at a time as the program reads its keys.
// The script must have been checked whole beforehand (key_script_fault).
class ReplayScreen : public VirtualScreen {
public:
    explicit ReplayScreen(std::string_view script) : pieces_(script) {}

    std::string read_key() override {
        while (keys_left() == 0 && !pieces_.done()) {
            for (std::string& key : parse_key_script(pieces_.next()).keys) push_key(std::move(key));
        }
        return VirtualScreen::read_key();
    }

    // The keys the program never read.
    std::size_t unused_keys() {
        std::size_t count = keys_left();
        while (!pieces_.done()) count += parse_key_script(pieces_.next()).keys.size();
        return count;
    }

private:
    ScriptPieces pieces_;
};

// The keys of a sound script, counted a piece at a time.
std::size_t count_keys(std::string_view script) {
    std::size_t keys = 0;
    for (ScriptPieces pieces(script); !pieces.done();) keys += parse_key_script(pieces.next()).keys.size();
    return keys;
}

std::string_view end_line(ProgramEnd end) {
    switch (end) {
        case ProgramEnd::quit:
            return "end: quit";
        case ProgramEnd::function_error:
            return "end: function error";
        case ProgramEnd::screen_gone:
            return "end: waiting";
    }
    return "end: waiting";
}

// The script of the run, --keys as it is or --keys-file read and its lines joined, and the
// pictures' options; or the complaint that makes the command line a usage error.
struct Prepared {
    std::string keys;
    PictureOptions pictures;
    std::string error;
};

Prepared prepare_run(const ReplayOptions& options) {
    Prepared run;
    if (options.keys_file) {
        LoadedKeyFile file = load_key_file(*options.keys_file);
        run.keys = std::move(file.script);
        run.error = std::move(file.error);
    } else {
        run.keys = options.keys.value_or("");
        run.error = key_script_fault(run.keys);
    }
    if (run.error.empty())
        run.error = read_picture_options(options, options.from_key || options.gif ? count_keys(run.keys) : 0,
                                         run.pictures);
    return run;
}

int usage_error(std::string& err, std::string_view error) {
    err += usage_error_text(program_name, error, replay_usage());
    return replay_exit_usage;
}

// The program run on the script; its end lines go to out, the files that could not be written to
// err.
int run_and_write(const ReplayOptions& options, const Prepared& prepared, std::string& out,
                  std::string& err) {
    ReplayScreen screen(prepared.keys);
    RunOutputs outputs(options, prepared.pictures, screen);
    Program program(outputs.program_screen());
    const ProgramEnd end = run_program(program);
    const std::vector<FailedOutput> failed = outputs.write(program, end);

    out += end_line(end);
    out += '\n';
    if (end != ProgramEnd::screen_gone) {
        if (const std::size_t unused = screen.unused_keys(); unused > 0)
            out += "unused keys: " + std::to_string(unused) + '\n';
    }
    for (const FailedOutput& file : failed) {
        err += std::string(program_name) + ": cannot write " + file.path;
        if (!file.reason.empty()) err += ": " + file.reason;
        err += '\n';
    }
    // A table of no rows is still written, for the scripts that read it; the person is told why.
    const bool data_written =
        std::ranges::none_of(failed, [&](const FailedOutput& file) { return file.path == options.data; });
    if (options.data && data_written && !has_data_rows(program.record))
        err += std::string(program_name) + ": --data " + *options.data +
               ": the run drew no graph; only the header was written\n";
    return failed.empty() ? replay_exit_ok : replay_exit_file_error;
}

}  // namespace

int run_replay(const std::vector<std::string>& args, std::string& out, std::string& err) {
    const ParsedCommandLine<ReplayOptions> line = parse_replay_options(args);
    switch (line.outcome) {
        case CommandLineOutcome::help:
            out += replay_usage();
            return replay_exit_ok;
        case CommandLineOutcome::version:
            out += version_text(program_name);
            return replay_exit_ok;
        case CommandLineOutcome::usage_error:
            return usage_error(err, line.error);
        case CommandLineOutcome::run:
            break;
    }
    const Prepared prepared = prepare_run(line.options);
    if (!prepared.error.empty()) return usage_error(err, prepared.error);
    return run_and_write(line.options, prepared, out, err);
}

}  // namespace velmarin
