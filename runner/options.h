// velmarin-replay's command line: its options read into a plain record, the checks of their
// values, and the usage text that --help prints.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "files/animation_recorder.h"
#include "files/picture_scale.h"
#include "files/print_palette.h"
#include "platform/command_line.h"

namespace velmarin {

// Each option as given, or nothing when it was not.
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
    std::optional<std::string> points;
    std::optional<std::string> palette;
    std::optional<std::string> notes;  // a switch: "" when given
};

// The command line (arguments without the program name) read, or the first thing wrong with it:
// an unknown word, an option given twice or without its argument, or options that cannot go
// together.
ParsedCommandLine<ReplayOptions> parse_replay_options(const std::vector<std::string>& args);

// How the pictures and the animation are made, read from their options.
struct PictureOptions {
    PictureScale scale;
    AnimationTiming timing;
    Palette palette = Palette::screen;
};

// The value options read, given the number of keys in the script; gives "" or the complaint about
// the first one that is wrong, or that is given without the output it shapes, or about a --gif
// whose script's keys alone make more frames than a GIF may have.
std::string read_picture_options(const ReplayOptions& options, std::size_t script_keys, PictureOptions& out);

// The usage text that --help prints.
std::string replay_usage();

}  // namespace velmarin
