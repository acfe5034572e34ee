// velmarin-replay: runs the whole program on a virtual screen from a key script and writes what
// it shows. A long script is parsed a piece at a time, so a script of many megabytes never sits in
// memory as one key string each.
#include "runner/replay.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#include "files/data_table.h"
#include "graph/sample_table.h"
#include "files/animation.h"
#include "files/animation_recorder.h"
#include "platform/display_model.h"
#include "files/gif_file.h"
#include "platform/key_file.h"
#include "platform/key_script.h"
#include "files/output_file.h"
#include "files/picture_scale.h"
#include "files/png_file.h"
#include "files/print_palette.h"
#include "platform/quoted_text.h"
#include "platform/trace_screen.h"
#include "platform/virtual_screen.h"
#include "settings/main_flow.h"

namespace velmarin {
namespace {

constexpr std::string_view program_name = "velmarin-replay";
constexpr std::size_t keys_per_piece = 4096;
constexpr std::string_view standard_input = "-";

// --- The command line -------------------------------------------------------------------------

struct ReplayOptions {
    std::optional<std::string> keys;
    std::optional<std::string> keys_file;
    std::optional<std::string> png;
    std::optional<std::string> text;
    std::optional<std::string> trace;
    std::optional<std::string> samples;
    std::optional<std::string> gif;
    std::optional<std::string> key_pause;
    std::optional<std::string> from_key;
    std::optional<std::string> scale;
    std::optional<std::string> aspect;
    std::optional<std::string> data;
    std::optional<std::string> palette;
};

struct OptionName {
    std::string_view name;
    std::optional<std::string> ReplayOptions::*field;
    bool names_a_file = true;  // the others give a value or the keys themselves
};

constexpr std::array<OptionName, 13> option_names{{
    {"--keys", &ReplayOptions::keys, false},
    {"--keys-file", &ReplayOptions::keys_file},
    {"--png", &ReplayOptions::png},
    {"--text", &ReplayOptions::text},
    {"--trace", &ReplayOptions::trace},
    {"--samples", &ReplayOptions::samples},
    {"--gif", &ReplayOptions::gif},
    {"--key-pause", &ReplayOptions::key_pause, false},
    {"--from-key", &ReplayOptions::from_key, false},
    {"--scale", &ReplayOptions::scale, false},
    {"--aspect", &ReplayOptions::aspect, false},
    {"--data", &ReplayOptions::data},
    {"--palette", &ReplayOptions::palette, false},
}};

enum class ParseOutcome { run, help, version, usage_error };

struct ParsedLine {
    ParseOutcome outcome = ParseOutcome::run;
    ReplayOptions options;
    std::string error;
};

// Options that cannot go together: both ways of giving the keys, or two options naming one file
// (through links too), which would leave one file holding the other's bytes. The key file
// counts as well: a run must not write over its own script.
std::string clashing_options(const ReplayOptions& options) {
    if (options.keys && options.keys_file)
        return "options '--keys' and '--keys-file' cannot be given together";
    std::vector<const OptionName*> files;
    for (const OptionName& option : option_names) {
        const std::optional<std::string>& path = options.*(option.field);
        if (!option.names_a_file || !path) continue;
        if (option.field == &ReplayOptions::keys_file && *path == standard_input) continue;
        for (const OptionName* earlier : files) {
            if (same_file(*(options.*(earlier->field)), *path))
                return "options '" + std::string(earlier->name) + "' and '" + std::string(option.name) +
                       "' name the same file";
        }
        files.push_back(&option);
    }
    return {};
}

// An option's argument is always the next word, even one that starts with "--": a key script
// may well begin with minus signs.
ParsedLine parse_command_line(const std::vector<std::string>& args) {
    ParsedLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--help") return {ParseOutcome::help, {}, {}};
        if (word == "--version") return {ParseOutcome::version, {}, {}};
        const OptionName* option = nullptr;
        for (const OptionName& candidate : option_names) {
            if (word == candidate.name) option = &candidate;
        }
        if (option == nullptr) {
            line.outcome = ParseOutcome::usage_error;
            line.error = word.starts_with("-") ? "unknown option '" + excerpt(word, "'")
                                               : "unexpected argument '" + excerpt(word, "'");
            return line;
        }
        std::optional<std::string>& value = line.options.*(option->field);
        if (value) {
            line.outcome = ParseOutcome::usage_error;
            line.error = "option '" + word + "' given more than once";
            return line;
        }
        if (i + 1 == args.size()) {
            line.outcome = ParseOutcome::usage_error;
            line.error = "option '" + word + "' needs an argument";
            return line;
        }
        value = args[++i];
    }
    if (std::string clash = clashing_options(line.options); !clash.empty()) {
        line.outcome = ParseOutcome::usage_error;
        line.error = std::move(clash);
    }
    return line;
}

// --- The pictures' and the animation's options --------------------------------------------------

constexpr double longest_key_pause_s = 60;
constexpr double shortest_key_pause_s = 0.01;  // one centisecond, the finest delay of a GIF frame

// How the pictures and the animation are made, read from their options.
struct PictureOptions {
    PictureScale scale;
    AnimationTiming timing;
    Palette palette = Palette::screen;
};

// The whole text as a number, or nothing.
template <typename Number>
std::optional<Number> number_of(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Reads the value options; gives "" or the complaint about the first one that is wrong, or that
// is given without the output it shapes.
std::string read_picture_options(const ReplayOptions& options, std::size_t script_keys, PictureOptions& out) {
    if (!options.gif) {
        if (options.key_pause) return "option '--key-pause' needs --gif";
        if (options.from_key) return "option '--from-key' needs --gif";
    }
    if (!options.gif && !options.png) {
        if (options.scale) return "option '--scale' needs --png or --gif";
        if (options.aspect) return "option '--aspect' needs --png or --gif";
        if (options.palette) return "option '--palette' needs --png or --gif";
    }
    if (options.scale) {
        const std::optional<int> k = number_of<int>(*options.scale);
        if (!k || *k < 1 || *k > max_picture_scale)
            return "option '--scale' takes a whole number from 1 to " + std::to_string(max_picture_scale) +
                   ", not '" + excerpt(*options.scale, "'");
        out.scale.factor = *k;
    }
    if (options.aspect) {
        if (*options.aspect != "4:3")
            return "option '--aspect' takes 4:3, not '" + excerpt(*options.aspect, "'");
        out.scale.four_by_three = true;
    }
    if (options.palette) {
        const std::optional<Palette> palette = palette_named(*options.palette);
        if (!palette)
            return "option '--palette' takes screen or print, not '" + excerpt(*options.palette, "'");
        out.palette = *palette;
    }
    if (options.key_pause) {
        const std::optional<double> s = number_of<double>(*options.key_pause);
        if (!s || !(*s >= shortest_key_pause_s && *s <= longest_key_pause_s))
            return "option '--key-pause' takes seconds from 0.01 to 60, not '" +
                   excerpt(*options.key_pause, "'");
        out.timing.key_pause_s = *s;
    }
    if (options.from_key) {
        // Key N + 1 is the wait after the script's last key N.
        const std::optional<std::size_t> n = number_of<std::size_t>(*options.from_key);
        if (!n || *n < 1)
            return "option '--from-key' takes a key's number, from 1, not '" +
                   excerpt(*options.from_key, "'");
        if (*n > script_keys + 1)
            return "option '--from-key' asks for key " + *options.from_key + ", but the script has " +
                   std::to_string(script_keys) + (script_keys == 1 ? " key" : " keys");
        out.timing.from_key = *n;
    }
    return {};
}

// --- The key script, a piece at a time ----------------------------------------------------------

// The length of the one key that starts at pos: {{, a {name} (or an unclosed { to the end,
// which the parser rejects), or a single character.
std::size_t key_length(std::string_view script, std::size_t pos) {
    if (script[pos] != '{') return 1;
    if (pos + 1 < script.size() && script[pos + 1] == '{') return 2;
    const std::size_t close = script.find('}', pos + 1);
    return close == std::string_view::npos ? script.size() - pos : close - pos + 1;
}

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

// The script of the run: --keys as it is, or --keys-file read and its lines joined. On a fault,
// the complaint for a usage error.
struct RunScript {
    std::string keys;
    std::string error;
};

RunScript run_script(const ReplayOptions& options) {
    if (!options.keys_file) {
        std::string keys = options.keys.value_or("");
        std::string fault = key_script_fault(keys);
        return {std::move(keys), std::move(fault)};
    }
    LoadedKeyFile file = load_key_file(*options.keys_file);
    return {std::move(file.script), std::move(file.error)};
}

// --- What the runner writes ---------------------------------------------------------------------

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

// A double in its shortest round-trip form.
void write_number(std::ostream& out, double value) {
    std::array<char, 32> buffer{};
    const std::to_chars_result result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.write(buffer.data(), result.ptr - buffer.data());
}

void write_text_layer(std::ostream& out, const DisplayModel& model) {
    for (int row = 1; row <= text_rows; ++row) out << model.text_row(row) << '\n';
}

void write_samples(std::ostream& out, const SampleTable& samples) {
    out << "column,x,f_value,connect,d1_valid,d1,d2_valid,d2,d3_valid,d3\n";
    for (int column = 0; column < sample_rows; ++column) {
        const SampleRow& row = samples.rows[column];
        out << column;
        for (double value : {row.x, row.f_value, row.connect, row.d1_valid, row.d1, row.d2_valid, row.d2,
                             row.d3_valid, row.d3}) {
            out << ',';
            write_number(out, value);
        }
        out << '\n';
    }
}

// The screen as --png writes it: as it is, or enlarged for print, in the screen's colours or the
// print palette's.
bool write_picture(OutputFile& file, const DisplayModel& model, const PictureOptions& options) {
    if (options.palette != Palette::screen) {
        return write_png(
            file, scale_picture(recolored(model.render(), palette_colors(options.palette)), options.scale));
    }
    if (is_plain(options.scale)) return write_png(file, model);
    return write_png(file, scale_picture(model.render(), options.scale));
}

// The animation of the run, made while it runs: the recorder sits between the program and the
// virtual screen, and the frames stream into the file as they are made.
struct AnimationOutput {
    AnimationOutput(ScreenServices& screen, const DisplayModel& model, const PictureOptions& options,
                    const std::string& path)
        : file(path),
          gif([this](const std::uint8_t* data,
                     std::size_t size) { file.write(reinterpret_cast<const char*>(data), size); },
              scaled_width(options.scale, screen_width_px),
              scaled_height(options.scale, screen_width_px, screen_height_px),
              palette_colors(options.palette)),
          animation(gif, screen_width_px, screen_height_px, options.scale),
          recorder(screen, model, animation, options.timing) {}

    OutputFile file;
    GifWriter gif;
    Animation animation;
    AnimationRecorder recorder;
};

// A file written through a stream; the stream is made only for the files that need one, since
// setting one up costs about as much as a run of the program.
template <typename Write>
void write_through_stream(OutputFile& file, const Write& write) {
    OutputFileBuffer buffer(file);
    std::ostream out(&buffer);
    write(out);
}

}  // namespace

std::string replay_usage() {
    return "usage: velmarin-replay [--keys SCRIPT | --keys-file FILE] [--png FILE] [--text FILE]\n"
           "                       [--trace FILE] [--samples FILE]\n"
           "                       [--data FILE] [--gif FILE [--key-pause SECONDS] [--from-key N]]\n"
           "                       [--scale K] [--aspect 4:3]\n"
           "                       [--palette screen|print]\n"
           "\n"
           "Runs VELMARIN on a virtual screen, pressing the keys of SCRIPT, and writes what it shows.\n"
           "\n"
           "  --keys SCRIPT     the keys to press: every character is one key press; {enter} {esc} {bs}\n"
           "                    {^g} {^t} {^v} {up} {down} {left} {right} {ins} {del} are special keys,\n"
           "                    and {{ is the character {\n"
           "  --keys-file FILE  the keys to press, read from FILE (- for standard input): as for --keys,\n"
           "                    but line ends are no keys and a line starting with # is a comment\n"
           "  --png FILE        the screen as a person sees it, an 8-bit RGB PNG at the mode's own size\n"
           "  --text FILE       the text layer: 25 lines of 80 characters\n"
           "  --trace FILE      every screen call in order, one a line; in quoted strings \\\" \\\\ \\0 \\n\n"
           "                    \\r \\t stand for those characters and \\xHH for any other byte below 32\n"
           "                    or above 126\n"
           "  --samples FILE    the sample table as CSV, one row for each pixel column 0 to 640\n"
           "  --data FILE       the last graph as CSV for a spreadsheet: column,x,f,d1,d2,d3,d4,integral,\n"
           "                    one row for each column it visited, blank where there is no true value\n"
           "  --gif FILE        the whole run as an animated GIF, a frame each time the program waits:\n"
           "                    for a key, or for time (the tangent lines' tenths of a second); it loops\n"
           "  --key-pause SECONDS\n"
           "                    how long the GIF holds a wait for a key, 0.01 to 60 (default 1)\n"
           "  --from-key N      the GIF starts where the program waits for the Nth key of the script\n"
           "  --scale K         every screen pixel K by K in the PNG and the GIF, K from 1 to 8\n"
           "  --aspect 4:3      the PNG and the GIF in the proportions of the program's monitor: 640K\n"
           "                    by 480K, each screen row repeated to the output rows nearest to it\n"
           "  --palette print   the PNG and the GIF for paper: white where the screen is black, and every\n"
           "                    other colour a dark one of its own (default: screen, the screen's colours)\n"
           "  --help            show this text\n"
           "  --version         show the version\n"
           "\n"
           "The run ends when the program asks for a key after the last one of the script, or when it\n"
           "ends by itself. The files are then written, and one line is printed: \"end: waiting\",\n"
           "\"end: quit\" or \"end: function error\", followed by \"unused keys: N\" when the program\n"
           "ended with keys left over. Each file is written whole under a new name and then renamed\n"
           "over FILE: a file that cannot be written keeps its earlier contents. Two options may not\n"
           "name the same file.\n"
           "\n"
           "Exit status: 0 after a run, 1 when a file or standard output cannot be written, 2 for a\n"
           "usage error or a key file that cannot be read.\n";
}

int run_replay(const std::vector<std::string>& args, std::string& out, std::string& err) {
    ParsedLine line = parse_command_line(args);
    switch (line.outcome) {
        case ParseOutcome::help:
            out += replay_usage();
            return replay_exit_ok;
        case ParseOutcome::version:
            out += std::string(program_name) + ' ' + VELMARIN_VERSION + '\n';
            return replay_exit_ok;
        case ParseOutcome::usage_error:
            err += std::string(program_name) + ": " + line.error + "\n\n" + replay_usage();
            return replay_exit_usage;
        case ParseOutcome::run:
            break;
    }
    const ReplayOptions& options = line.options;
    const RunScript script = run_script(options);
    if (!script.error.empty()) {
        err += std::string(program_name) + ": " + script.error + "\n\n" + replay_usage();
        return replay_exit_usage;
    }
    PictureOptions pictures;
    if (std::string fault =
            read_picture_options(options, options.from_key ? count_keys(script.keys) : 0, pictures);
        !fault.empty()) {
        err += std::string(program_name) + ": " + fault + "\n\n" + replay_usage();
        return replay_exit_usage;
    }

    // The trace streams to its file during the run; a file that cannot be made takes every line
    // and keeps none, and is reported with the others after the run.
    ReplayScreen screen(script.keys);
    std::optional<AnimationOutput> animation;
    if (options.gif) animation.emplace(screen, screen.model(), pictures, *options.gif);
    ScreenServices& recorded = animation ? static_cast<ScreenServices&>(animation->recorder) : screen;
    std::optional<OutputFile> trace_file;
    std::optional<OutputFileBuffer> trace_buffer;
    std::optional<std::ostream> trace_stream;
    std::optional<TraceScreen> tracer;
    if (options.trace) {
        trace_file.emplace(*options.trace);
        trace_buffer.emplace(*trace_file);
        tracer.emplace(recorded, trace_stream.emplace(&*trace_buffer));
    }
    Program program(tracer ? static_cast<ScreenServices&>(*tracer) : recorded);
    const ProgramEnd end = run_program(program);

    std::vector<std::pair<std::string, std::string>> failed;  // path, reason
    // A file takes its place only when everything in it was written.
    const auto put_in_place = [&](OutputFile& file, const std::string& path, bool written) {
        if (!written || !file.commit()) failed.emplace_back(path, file.reason());
    };
    if (options.png) {
        OutputFile file(*options.png);
        put_in_place(file, *options.png, write_picture(file, screen.model(), pictures));
    }
    if (options.text) {
        OutputFile file(*options.text);
        write_through_stream(file, [&](std::ostream& stream) { write_text_layer(stream, screen.model()); });
        put_in_place(file, *options.text, true);
    }
    if (options.trace) {
        trace_stream->flush();
        put_in_place(*trace_file, *options.trace, true);
    }
    if (options.samples) {
        OutputFile file(*options.samples);
        write_through_stream(file, [&](std::ostream& stream) { write_samples(stream, program.samples); });
        put_in_place(file, *options.samples, true);
    }
    if (options.gif)
        put_in_place(animation->file, *options.gif,
                     animation->recorder.end_of_run(end == ProgramEnd::screen_gone));
    if (options.data) {
        OutputFile file(*options.data);
        write_through_stream(
            file, [&](std::ostream& stream) { write_data_table(stream, program.samples, program.record); });
        put_in_place(file, *options.data, true);
    }

    out += end_line(end);
    out += '\n';
    if (end != ProgramEnd::screen_gone) {
        if (const std::size_t unused = screen.unused_keys(); unused > 0)
            out += "unused keys: " + std::to_string(unused) + '\n';
    }
    for (const auto& [path, reason] : failed) {
        err += std::string(program_name) + ": cannot write " + path;
        if (!reason.empty()) err += ": " + reason;
        err += '\n';
    }
    return failed.empty() ? replay_exit_ok : replay_exit_file_error;
}

}  // namespace velmarin
