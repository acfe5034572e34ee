// velmarin-replay: runs the whole program on a virtual screen from a key script and writes what
// it shows. A long script is parsed a piece at a time, so a script of many megabytes never sits in
// memory as one key string each.
#include "runner/replay.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "files/data_table.h"
#include "platform/command_line.h"
#include "platform/key_file.h"
#include "platform/key_script.h"
#include "platform/virtual_screen.h"
#include "runner/notes_screen.h"
#include "runner/options.h"
#include "runner/outputs.h"
#include "settings/main_flow.h"

namespace velmarin {
namespace {

constexpr std::string_view program_name = "velmarin-replay";

// The virtual screen, fed from the script one key at a time as the program reads its keys, so a
// script of many megabytes is held once, as its text. The script must have been checked whole
// beforehand (key_script_fault).
class ReplayScreen : public VirtualScreen {
public:
    explicit ReplayScreen(std::string_view script) : script_(script) {}

    std::string read_key() override {
        if (keys_left() == 0 && at_ < script_.size()) {
            ScriptKey next = key_at(script_, at_);
            push_key(std::move(next.key));
            at_ = next.next;
        }
        return VirtualScreen::read_key();
    }

    // The keys the program never read.
    std::size_t unused_keys() const { return keys_left() + key_count(script_.substr(at_)); }

private:
    std::string_view script_;
    std::size_t at_ = 0;  // where the next key of the script starts
};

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
        run.error = read_picture_options(options, options.from_key || options.gif ? key_count(run.keys) : 0,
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
    // The notes watch the program from outside every output, and change none of them.
    std::optional<NotesScreen> notes;
    if (options.notes) notes.emplace(outputs.program_screen(), err);
    Program program(notes ? static_cast<ScreenServices&>(*notes) : outputs.program_screen());
    if (notes) notes->watch(program.settings);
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
    const auto tell_no_graph = [&](std::string_view option, const std::optional<std::string>& path) {
        if (!path || has_data_rows(program.record)) return;
        if (std::ranges::any_of(failed, [&](const FailedOutput& file) { return file.path == *path; })) return;
        err += std::string(program_name) + ": " + std::string(option) + " " + *path +
               ": the run drew no graph; only the header was written\n";
    };
    tell_no_graph("--data", options.data);
    tell_no_graph("--points", options.points);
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
