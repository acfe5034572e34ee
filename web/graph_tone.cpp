// The tone of a graph: one point for each visited column, silent where nothing was drawn on the
// window, and the columns where the values change sign.
#include "web/graph_tone.h"

#include <cmath>
#include <cstddef>

#include "graph/graph_points.h"
#include "web/screen_text.h"

namespace velmarin {
namespace {

int sign_of(double v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

}  // namespace

double tone_hz(double value, double min_y, double max_y) {
    // Written as negated comparisons so that NaN, which fails them all, is silent too, as is an
    // empty or reversed window.
    if (!(value >= min_y && value <= max_y) || !(max_y > min_y)) return 0.0;
    const double share = (value - min_y) / (max_y - min_y);
    // Equal steps in y become equal ratios of pitch: a value halfway up the window sounds at the
    // geometric mean of the two ends.
    return tone_low_hz * std::pow(tone_high_hz / tone_low_hz, share);
}

GraphTone graph_tone(const SampleTable& samples, const GraphRecord& record, const Settings& settings,
                     int order) {
    GraphTone tone;
    tone.order = order;
    bool sounding = false;
    double last = 0.0;
    double last_column = 0.0;
    for (std::size_t column = 0; column < static_cast<std::size_t>(sample_rows); ++column) {
        if (!record.visited[column]) continue;
        const double v = curve_value(samples, record, order, static_cast<int>(column));
        const double hz = tone_hz(v, settings.min_y, settings.max_y);
        const double at = static_cast<double>(column);
        tone.points.push_back({at, hz});
        if (hz > 0) {
            // A run of zeros ticks once, at its first column, and leaving zero adds no second tick
            // because the sign of `last` is then 0. A curve that only touches zero ticks as well.
            if (!sounding && sign_of(v) == 0) {
                tone.crossings.push_back(at);
            } else if (sounding && sign_of(v) == 0 && sign_of(last) != 0) {
                tone.crossings.push_back(at);
            } else if (sounding && sign_of(v) * sign_of(last) < 0) {
                // The straight line between the two points places the crossing: from 1 at column
                // 10 to -3 at column 12 it is 10 + 2 * 1 / 4 = 10.5.
                tone.crossings.push_back(last_column + (at - last_column) * last / (last - v));
            }
            last = v;
            last_column = at;
        }
        // A silent column breaks the run, so a change of sign across a gap is not taken for a
        // crossing.
        sounding = hz > 0;
    }
    return tone;
}

std::string hearing_text(int order, std::string_view legend, const Settings& settings) {
    std::string what = std::string(legend);
    if (order > 0) what = "the " + ordinal(order) + " derivative of " + what;
    return "Hearing " + what + ": x from " + spoken_number(settings.min_x) + " to " +
           spoken_number(settings.max_x) + " in " + spoken_number(tone_seconds) +
           " seconds, the pitch low at y = " + spoken_number(settings.min_y) +
           " and high at y = " + spoken_number(settings.max_y) + ", a tick where it crosses 0.";
}

}  // namespace velmarin
