// The words of what each curve shows: its whereabouts against the window, its points of interest
// and, for a derivative, where its zeros meet the turns of the curve below it.
#include "web/graph_words.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "graph/graph_points.h"
#include "graph/graph_rows.h"
#include "web/screen_text.h"
#include "web/tangent_readout.h"

namespace velmarin {
namespace {

// Each kind of point is listed at most this often in the live region's sentence.
constexpr std::size_t listed_per_kind = 4;
// A derivative's zero meets the curve below it where that curve turns within this many columns.
constexpr int link_columns = 3;
// An undefined stretch this many columns wide or less is one undefined point, as 1/x at 0.
constexpr int undefined_point_columns = 2;
// Values this close, relative to the largest, count as one constant value.
constexpr double constant_tolerance = 1e-9;

// "a", "a and b", "a, b, c".
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0) text += items.size() == 2 ? " and " : ", ";
        text += items[k];
    }
    return text;
}

std::vector<GraphPoint> of_kind(const std::vector<GraphPoint>& points, PointKind kind) {
    std::vector<GraphPoint> found;
    for (const GraphPoint& p : points) {
        if (p.kind == kind) found.push_back(p);
    }
    return found;
}

// The first `limit` items of a list, and how many more there are, said.
std::vector<std::string> capped(std::vector<std::string> items, std::size_t limit) {
    if (items.size() <= limit) return items;
    const std::size_t more = items.size() - limit;
    items.resize(limit);
    items.back() += " and " + std::to_string(more) + " more";
    return items;
}

std::string zeros_phrase(const std::vector<GraphPoint>& zeros, std::size_t limit) {
    std::vector<std::string> xs;
    for (const GraphPoint& p : zeros) xs.push_back(point_number(p.x));
    return (zeros.size() == 1 ? "zero near " : "zeros near ") + listed(capped(xs, limit));
}

std::string turn_phrase(const GraphPoint& p) {
    return std::string(point_kind_name(p.kind)) + " " + point_number(p.value) + " near " + point_number(p.x);
}

// ", where f has its maximum and its minimum": the turns of the curve below that the zeros meet,
// when every zero meets one.
std::string link_phrase(const std::vector<GraphPoint>& zeros, const std::vector<GraphPoint>& below,
                        int curve) {
    std::vector<std::string> turns;
    for (const GraphPoint& zero : zeros) {
        const GraphPoint* met = nullptr;
        for (const GraphPoint& p : below) {
            const bool turns_here = p.kind == PointKind::maximum || p.kind == PointKind::minimum;
            if (turns_here && std::abs(p.column - zero.column) <= link_columns) met = &p;
        }
        if (met == nullptr) return {};
        turns.push_back("its " + std::string(point_kind_name(met->kind)));
    }
    if (turns.empty()) return {};
    // Appended, as in curve_symbol.
    return std::string(", where ").append(curve_symbol(curve - 1)).append(" has ").append(listed(turns));
}

// The phrases of a curve's points: zeros (with the link for a derivative), turns, inflections.
std::vector<std::string> point_phrases(const Program& program, int curve, std::size_t limit) {
    const std::vector<GraphPoint> points = curve_points(program.samples, program.record, curve);
    std::vector<std::string> phrases;
    const std::vector<GraphPoint> zeros = of_kind(points, PointKind::zero);
    if (!zeros.empty()) {
        std::string phrase = zeros_phrase(zeros, limit);
        if (curve > 0 && zeros.size() <= limit) {
            phrase += link_phrase(zeros, curve_points(program.samples, program.record, curve - 1), curve);
        }
        phrases.push_back(phrase);
    }
    std::vector<std::string> turns;
    for (const GraphPoint& p : points) {
        if (p.kind == PointKind::maximum || p.kind == PointKind::minimum) turns.push_back(turn_phrase(p));
    }
    for (std::string& turn : capped(turns, limit)) phrases.push_back(std::move(turn));
    std::vector<std::string> bends;
    for (const GraphPoint& p : of_kind(points, PointKind::inflection)) bends.push_back(point_number(p.x));
    if (!bends.empty()) {
        phrases.push_back((bends.size() == 1 ? "inflection near " : "inflections near ") +
                          listed(capped(bends, limit)));
    }
    return phrases;
}

std::string joined(const std::vector<std::string>& phrases) {
    std::string text;
    for (const std::string& phrase : phrases) {
        if (phrase.empty()) continue;
        text += (text.empty() ? "" : "; ") + phrase;
    }
    return text;
}

// Cut at the last whole phrase that fits.
std::string cut(std::string text, std::size_t cap) {
    if (text.size() <= cap) return text;
    const std::size_t at = text.rfind("; ", cap);
    text.erase(at == std::string::npos ? cap : at);
    return text + "; and more";
}

}  // namespace

std::string curve_symbol(int curve) {
    // Appended: gcc 12 takes "literal" + text for an overlapping copy at -O3.
    return std::string("f").append(static_cast<std::size_t>(curve), '\'');
}

std::string point_number(double x) {
    if (std::isnan(x)) return "undefined";
    if (!(std::abs(x) < 1000)) return spoken_number(x);
    std::string text = label_number(x);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0" || text.empty()) text.assign(1, '0');
    return text;
}

std::string curve_title(const GraphRecord& record, int curve) {
    if (curve == 0) return plain_text(record.legend);
    return std::string(derivative_names[static_cast<std::size_t>(curve)]);
}

std::string whereabouts(const SampleTable& samples, const GraphRecord& record, int curve) {
    const CurveRecord& shown = record.curves[static_cast<std::size_t>(curve)];
    int drawn = 0, above = 0, below = 0, undefined = 0;
    double low = INFINITY, high = -INFINITY;
    for (int column = 0; column < sample_rows; ++column) {
        switch (shown.columns[static_cast<std::size_t>(column)]) {
            case ColumnShows::nothing:
                continue;
            case ColumnShows::drawn:
                ++drawn;
                break;
            case ColumnShows::above:
                ++above;
                break;
            case ColumnShows::below:
                ++below;
                break;
            case ColumnShows::undefined:
                ++undefined;
                continue;
        }
        const double value = curve_value(samples, record, curve, column);
        if (std::isnan(value)) continue;
        low = std::min(low, value);
        high = std::max(high, value);
    }
    if (drawn == 0) {
        if (above + below == 0) return undefined > 0 ? "undefined everywhere" : std::string{};
        std::string text = below == 0   ? "above the window everywhere"
                           : above == 0 ? "below the window everywhere"
                                        : "off the window everywhere";
        const bool constant = high - low <= constant_tolerance * std::max(std::abs(low), std::abs(high));
        if (constant && std::isfinite(low)) text += ", at " + point_number(low);
        return text;
    }
    // Where it leaves and comes back, and where it is undefined, from the curve's points.
    std::vector<std::string> phrases;
    bool left = false;                           // the curve has left the window before
    const GraphPoint* undefined_from = nullptr;  // an undefined stretch not yet closed
    for (const GraphPoint& p : curve_points(samples, record, curve)) {
        const std::string x = point_number(p.x);
        switch (p.kind) {
            case PointKind::leaves_window: {
                const int next = std::min(p.column + 1, sample_rows - 1);
                const bool up = shown.columns[static_cast<std::size_t>(next)] == ColumnShows::above ||
                                shown.columns[static_cast<std::size_t>(p.column)] == ColumnShows::above;
                phrases.push_back(std::string("leaves the window ") + (up ? "above" : "below") + " near " +
                                  x);
                left = true;
                break;
            }
            case PointKind::enters_window:
                phrases.push_back((left ? "back near " : "enters the window near ") + x);
                break;
            case PointKind::undefined_from:
                undefined_from = &p;
                break;
            case PointKind::undefined_to:
                if (undefined_from == nullptr) {
                    phrases.push_back("undefined before " + x);
                } else if (p.column - undefined_from->column <= undefined_point_columns) {
                    phrases.push_back("undefined near " + point_number(undefined_from->x));
                } else {
                    phrases.push_back("undefined from " + point_number(undefined_from->x) + " to " + x);
                }
                undefined_from = nullptr;
                break;
            default:
                break;
        }
    }
    if (undefined_from != nullptr)
        phrases.push_back("undefined from " + point_number(undefined_from->x) + " on");
    return joined(capped(phrases, 2 * listed_per_kind));
}

std::string curve_news(const Program& program, int curve) {
    std::vector<std::string> phrases{whereabouts(program.samples, program.record, curve)};
    for (std::string& phrase : point_phrases(program, curve, listed_per_kind))
        phrases.push_back(std::move(phrase));
    return cut(joined(phrases), news_length_cap);
}

std::string nothing_to_hear(const Program& program, int curve) {
    std::string where = whereabouts(program.samples, program.record, curve);
    if (where.empty()) where = "nowhere on the window";
    const std::string title =
        curve == 0 ? curve_title(program.record, 0) : "the " + curve_title(program.record, curve);
    return "Nothing to hear: " + title + " is " + where + ".";
}

std::string points_in_full(const Program& program) {
    const GraphRecord& record = program.record;
    if (!record.shown) return "No graph stands: its points are told once it is drawn.";
    std::string text;
    for (int curve = 0; curve < curve_count; ++curve) {
        if (!record.curves[static_cast<std::size_t>(curve)].shown) continue;
        std::vector<std::string> phrases{whereabouts(program.samples, record, curve)};
        for (std::string& phrase : point_phrases(program, curve, sample_rows))
            phrases.push_back(std::move(phrase));
        const std::string said = joined(phrases);
        text += curve_title(record, curve) + ": " + (said.empty() ? "no points of interest" : said) + ". ";
    }
    text.pop_back();
    return text;
}

}  // namespace velmarin
