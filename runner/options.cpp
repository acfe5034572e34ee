// velmarin-replay's command line: which options it takes, what their values may be, and the usage
// text that describes them.
#include "runner/options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "files/output_file.h"
#include "platform/key_file.h"
#include "platform/key_script.h"
#include "platform/quoted_text.h"

namespace velmarin {
namespace {

// Only clashing_options compares with this. As the key file's value it stands for whatever
// standard input is connected to, so there is no path to look up.
constexpr std::string_view standard_input = "-";

// Each row ties an option's name to the field that holds its value. The first flag says whether
// that value names a file, which decides if clashing_options looks at it. --keys-file has to stay
// ahead of the output files, because clashing_options recognises standard input only in the
// earlier option of a pair. The array's size is written out and has to grow with the table.
constexpr std::array<OptionName<ReplayOptions>, 15> option_names{{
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
    {"--points", &ReplayOptions::points},
    {"--palette", &ReplayOptions::palette, false},
    {"--notes", &ReplayOptions::notes, false, false},
}};

// A character device (/dev/null, a terminal) keeps nothing: writes to it never end in one file.
bool is_character_device(const std::string& path) {
    // stat follows links, so a link to a device counts as the device. A path that cannot be looked
    // up, such as an output not yet created, is no device and goes on to the same_file comparison.
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

// One device is enough to rule out a clash: with --png /dev/null --text /dev/null both options are
// accepted, since neither output could overwrite the other.
bool same_output(const std::string& a, const std::string& b) {
    return !is_character_device(a) && !is_character_device(b) && same_file(a, b);
}

// Options that cannot go together: both ways of giving the keys, or two options naming one file
// (through links too), which would leave one file holding the other's bytes. The key file
// counts as well, read from standard input too: a run must not write over its own script.
std::string clashing_options(const ReplayOptions& options) {
    // This asks whether the options were given, not what they hold, so an empty script beside a
    // key file clashes too.
    if (options.keys && options.keys_file)
        return "options '--keys' and '--keys-file' cannot be given together";
    // The file options given so far, as pointers into option_names, which lasts as long as the
    // program. Each new path is compared with these before it joins them, so every pair is checked
    // once. Pairs are found in the table's order, not the command line's: --text a --png a is
    // reported as '--png' and '--text'.
    std::vector<const OptionName<ReplayOptions>*> files;
    for (const OptionName<ReplayOptions>& option : option_names) {
        const std::optional<std::string>& path = options.*(option.field);
        if (!option.names_a_file || !path) continue;
        for (const OptionName<ReplayOptions>* earlier : files) {
            // The dereference relies on the test above: an option gets into the list only when its
            // value is present.
            const std::string& earlier_path = *(options.*(earlier->field));
            const bool from_input =
                earlier->field == &ReplayOptions::keys_file && earlier_path == standard_input;
            // A key file given as - is compared through the open standard input instead of by
            // name. This catches a run such as "--keys-file - --trace s.txt" with s.txt redirected
            // into it.
            if (from_input ? is_standard_input(*path) : same_output(earlier_path, *path))
                return "options '" + std::string(earlier->name) + "' and '" + std::string(option.name) +
                       "' name the same file";
        }
        files.push_back(&option);
    }
    return {};
}

// Both ends are allowed. The limits also stand as plain text in the --key-pause error message and
// in the usage text, so the three have to change together.
constexpr double longest_key_pause_s = 60;
constexpr double shortest_key_pause_s = 0.01;  // one centisecond, the finest delay of a GIF frame

// The whole text as a number, or nothing.
template <typename Number>
std::optional<Number> number_of(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    // from_chars skips no blanks, takes no leading plus and, for an unsigned type, no minus. So "
    // 2", "+2" and a key number of "-1" all give nothing.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The error code covers empty text and numbers too large for the type; the pointer covers
    // leftovers, as in "2x", where reading stops at the x. For double, "nan" and "inf" still pass,
    // so the caller has to check the range.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// The usage text is no wider than this, and each option's description starts in the same column.
constexpr std::size_t usage_width = 93;
// The descriptions written out by hand in replay_usage are indented to this same width.
constexpr std::string_view description_indent = "                    ";

// An option's description, its words wrapped to the usage text's width after the option's column.
std::string described(std::string_view option_column, std::string_view words) {
    // option_column has to be as wide as description_indent, or the first line would not align
    // with the wrapped ones. Its characters count towards the width of the first line.
    std::string text(option_column);
    std::size_t line_start = 0;
    bool line_empty = true;
    for (std::size_t at = 0; at < words.size();) {
        // find gives npos at the last word, which min turns into the end of the text.
        const std::size_t end = std::min(words.find(' ', at), words.size());
        const std::string_view word = words.substr(at, end - at);
        // The 1 is the blank before the word. On a line of 88 characters a word of 4 makes 93 and
        // stays; a word of 5 makes 94 and wraps. A word too long for any line is left whole,
        // because an empty line takes whatever comes.
        if (!line_empty && text.size() - line_start + 1 + word.size() > usage_width) {
            text += '\n';
            line_start = text.size();
            text += description_indent;
            line_empty = true;
        }
        if (!line_empty) text += ' ';
        text += word;
        line_empty = false;
        // Steps over one blank, so words must be separated by single ones. After the last word
        // this lies one past the end, which the loop's < allows for.
        at = end + 1;
    }
    return text + '\n';
}

// --keys lists the key scripts' own names, so that a named key added there is named here too.
std::string keys_description() {
    std::string words = "the keys to press: every character is one key press;";
    for (const std::string_view name : key_names()) {
        words += " {";
        words += name;
        words += '}';
    }
    // The doubled brace is plain text here, shown to the user as typed; no formatting function
    // reads it.
    words += " are special keys, and {{ is the character {";
    return described("  --keys SCRIPT     ", words);
}

}  // namespace

// Any outcome other than run goes back untouched, so clashes are looked for only when a run would
// follow. A clash replaces the whole result, leaving the caller empty options and the message.
ParsedCommandLine<ReplayOptions> parse_replay_options(const std::vector<std::string>& args) {
    ParsedCommandLine<ReplayOptions> line = parse_command_line(args, option_names);
    if (line.outcome != CommandLineOutcome::run) return line;
    if (std::string clash = clashing_options(line.options); !clash.empty())
        return {CommandLineOutcome::usage_error, {}, std::move(clash)};
    return line;
}

// Returns the message of the first error found, or an empty string. Options not given leave their
// part of out as the caller set it, and after an error out may be partly filled. script_keys is
// the script's length, so the script has to be read first.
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
        // Written as a negated "within range" so that "nan", which number_of accepts, is refused:
        // every comparison with it is false.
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
        // With a script of 3 keys, 4 is still accepted and 5 is refused. The value can be quoted
        // without excerpt because number_of has already found it to be a plain number.
        if (*n > script_keys + 1)
            return "option '--from-key' asks for key " + *options.from_key + ", but the script has " +
                   std::to_string(script_keys) + (script_keys == 1 ? " key" : " keys");
        out.timing.from_key = *n;
    }
    // Comes last because it needs the from_key settled above. For 10 keys, starting at key 1 gives
    // 11 frames, at key 4 gives 8 and at key 11 just 1. The limit on --from-key above keeps this
    // unsigned subtraction from wrapping. Timed waits are not counted, so a script that passes may
    // still make too many frames when run.
    if (options.gif) {
        // A frame for each key from --from-key on, and one for the wait after the last.
        const std::size_t key_frames = script_keys + 2 - out.timing.from_key;
        if (key_frames > out.timing.frame_limit)
            return "option '--gif' makes at most " + std::to_string(out.timing.frame_limit) +
                   " frames, one for each wait, but the script's keys alone make " +
                   std::to_string(key_frames);
    }
    return {};
}

// The key names, the key file's limit and the GIF's frame limit are filled in from the code. The
// scale's 1 to 8 and the pause's 0.01 to 60 are typed out, so a change to max_picture_scale or the
// pause limits has to be repeated here.
std::string replay_usage() {
    return "usage: velmarin-replay [--keys SCRIPT | --keys-file FILE] [--png FILE] [--text FILE]\n"
           "                       [--trace FILE] [--samples FILE] [--points FILE]\n"
           "                       [--data FILE] [--gif FILE [--key-pause SECONDS] [--from-key N]]\n"
           "                       [--scale K] [--aspect 4:3]\n"
           "                       [--palette screen|print] [--notes]\n"
           "\n"
           "Runs VELMARIN on a virtual screen, pressing the keys of SCRIPT, and writes what it shows.\n"
           "\n" +
           keys_description() +
           "  --keys-file FILE  the keys to press, read from FILE (- for standard input): as for --keys,\n"
           "                    but line ends are no keys and a line starting with # is a comment\n"
           "                    (" +
           key_file_limit_text() +
           ")\n"
           "  --png FILE        the screen as a person sees it, an 8-bit RGB PNG at the mode's own size\n"
           "  --text FILE       the text layer: 25 lines of 80 characters\n"
           "  --trace FILE      every screen call in order, one a line; in quoted strings \\\" \\\\ \\0 \\n\n"
           "                    \\r \\t stand for those characters and \\xHH for any other byte below 32\n"
           "                    or above 126\n"
           "  --samples FILE    the sample table as CSV, one row for each pixel column 0 to 640\n"
           "  --data FILE       the last graph as CSV for a spreadsheet: column,x,f,d1,d2,d3,d4,integral,\n"
           "                    one row for each column it visited, blank where there is no true value\n"
           "  --points FILE     the last graph's points of interest as CSV: curve,kind,x,value, one row\n"
           "                    for each zero, maximum, minimum and inflection of f and each derivative\n"
           "                    drawn, where it is undefined and defined again, and where it leaves and\n"
           "                    re-enters the window\n"
           "  --gif FILE        the whole run as an animated GIF, a frame each time the program waits:\n"
           "                    for a key, or for time (the tangent lines' tenths of a second); it loops\n"
           "                    (at most " +
           std::to_string(gif_frame_limit) +
           " frames: a run that waits more often writes no GIF)\n"
           "  --key-pause SECONDS\n"
           "                    how long the GIF holds a wait for a key, 0.01 to 60 (default 1)\n"
           "  --from-key N      the GIF starts where the program waits for the Nth key of the script\n"
           "  --scale K         every screen pixel K by K in the PNG and the GIF, K from 1 to 8\n"
           "  --aspect 4:3      the PNG and the GIF in the proportions of the program's monitor: 640K\n"
           "                    by 480K, each screen row repeated to the output rows nearest to it\n"
           "  --palette print   the PNG and the GIF for paper: white where the screen is black, and every\n"
           "                    other colour a dark one of its own (default: screen, the screen's colours)\n"
           "  --notes           before each graph, a line \"note: ...\" on standard error for each way\n"
           "                    its function reads otherwise than it may seem: a word that is no name\n"
           "                    reads as a number ('pi' reads as 0, '2x' as 2), and in aos the\n"
           "                    program's order of operations ('x/2*x' reads as x/(2*x), 'sin(x)^2' as\n"
           "                    sin(x^2))\n"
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

}  // namespace velmarin
