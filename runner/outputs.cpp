// The runner's output files: how each is written, one row of a table for each output option.
#include "runner/outputs.h"

#include <array>
#include <charconv>
#include <cstddef>

#include "files/data_table.h"
#include "files/picture_scale.h"
#include "files/png_file.h"
#include "files/points_table.h"
#include "files/print_picture.h"
#include "graph/sample_table.h"
#include "platform/display_model.h"

namespace velmarin {
namespace {

// What the run left for the writers.
struct FinishedRun {
    const DisplayModel& model;
    const Program& program;
    ProgramEnd end;
    const PictureOptions& pictures;
    std::optional<AnimationOutput>& animation;
    std::optional<TraceOutput>& trace;
};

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

// A file takes its place only when everything in it was written; nothing, or why it did not.
std::optional<std::string> put_in_place(OutputFile& file, bool written) {
    if (written && file.commit()) return std::nullopt;
    return file.reason();
}

// A file written through a stream; the stream is made only for the files that need one, since
// setting one up costs about as much as a run of the program.
template <typename Write>
std::optional<std::string> write_through_stream(const std::string& path, const Write& write) {
    OutputFile file(path);
    {
        OutputFileBuffer buffer(file);
        std::ostream out(&buffer);
        write(out);
    }
    return put_in_place(file, true);
}

// --- One writer for each output: it writes the file at path, or ends the one made during the run.

// The screen as --png writes it: as it is, or enlarged for print, in the screen's colours or the
// print palette's.
std::optional<std::string> write_picture(const std::string& path, const FinishedRun& run) {
    OutputFile file(path);
    const PictureOptions& pictures = run.pictures;
    bool written = false;
    if (pictures.palette != Palette::screen) {
        written = write_png(file, scale_picture(print_render(run.model), pictures.scale));
    } else {
        written = is_plain(pictures.scale)
                      ? write_png(file, run.model)
                      : write_png(file, scale_picture(run.model.render(), pictures.scale));
    }
    return put_in_place(file, written);
}

std::optional<std::string> write_text(const std::string& path, const FinishedRun& run) {
    return write_through_stream(path, [&](std::ostream& out) { write_text_layer(out, run.model); });
}

std::optional<std::string> end_trace(const std::string&, const FinishedRun& run) {
    run.trace->stream.flush();
    return put_in_place(run.trace->file, true);
}

std::optional<std::string> write_sample_table(const std::string& path, const FinishedRun& run) {
    return write_through_stream(path, [&](std::ostream& out) { write_samples(out, run.program.samples); });
}

// An animation past its frame limit is never put in place: the earlier file stays.
std::optional<std::string> end_animation(const std::string&, const FinishedRun& run) {
    AnimationRecorder& recorder = run.animation->recorder;
    const bool ended = recorder.end_of_run(run.end == ProgramEnd::screen_gone);
    if (recorder.overran())
        return "the run makes more than " + std::to_string(run.pictures.timing.frame_limit) +
               " frames, the most a GIF may have";
    return put_in_place(run.animation->file, ended);
}

std::optional<std::string> write_data(const std::string& path, const FinishedRun& run) {
    return write_through_stream(
        path, [&](std::ostream& out) { write_data_table(out, run.program.samples, run.program.record); });
}

std::optional<std::string> write_points(const std::string& path, const FinishedRun& run) {
    return write_through_stream(
        path, [&](std::ostream& out) { write_points_table(out, run.program.samples, run.program.record); });
}

struct OutputWriter {
    std::optional<std::string> ReplayOptions::*path;
    std::optional<std::string> (*write)(const std::string& path, const FinishedRun& run);
};

// In the order the failures are reported.
constexpr std::array<OutputWriter, 7> output_writers{{
    {&ReplayOptions::png, write_picture},
    {&ReplayOptions::text, write_text},
    {&ReplayOptions::trace, end_trace},
    {&ReplayOptions::samples, write_sample_table},
    {&ReplayOptions::gif, end_animation},
    {&ReplayOptions::data, write_data},
    {&ReplayOptions::points, write_points},
}};

}  // namespace

AnimationOutput::AnimationOutput(ScreenServices& screen, const DisplayModel& model,
                                 const PictureOptions& options, const std::string& path)
    : file(path),
      gif([this](const std::uint8_t* data,
                 std::size_t size) { file.write(reinterpret_cast<const char*>(data), size); },
          scaled_width(options.scale, screen_width_px),
          scaled_height(options.scale, screen_width_px, screen_height_px), palette_colors(options.palette)),
      animation(gif, screen_width_px, screen_height_px, options.scale),
      recorder(screen, model, animation, options.timing, options.palette) {}

TraceOutput::TraceOutput(ScreenServices& screen, const std::string& path)
    : file(path), buffer(file), stream(&buffer), tracer(screen, stream) {}

RunOutputs::RunOutputs(const ReplayOptions& options, const PictureOptions& pictures, VirtualScreen& screen)
    : options_(options), pictures_(pictures), screen_(screen) {
    if (options.gif) animation_.emplace(screen, screen.model(), pictures, *options.gif);
    if (options.trace) {
        trace_.emplace(animation_ ? static_cast<ScreenServices&>(animation_->recorder) : screen,
                       *options.trace);
    }
}

ScreenServices& RunOutputs::program_screen() {
    if (trace_) return trace_->tracer;
    if (animation_) return animation_->recorder;
    return screen_;
}

std::vector<FailedOutput> RunOutputs::write(const Program& program, ProgramEnd end) {
    const FinishedRun run{screen_.model(), program, end, pictures_, animation_, trace_};
    std::vector<FailedOutput> failed;
    for (const OutputWriter& output : output_writers) {
        const std::optional<std::string>& path = options_.*(output.path);
        if (!path) continue;
        if (std::optional<std::string> reason = output.write(*path, run)) failed.push_back({*path, *reason});
    }
    return failed;
}

}  // namespace velmarin
