/*
 * Draws the results of a balance run with cairo and returns the same picture as PNG and as SVG
 * bytes. One drawing routine runs twice, on an image surface and on an SVG surface, so both
 * outputs share their layout. The upper panel gets the rows grouped by level and bot count, the
 * lower one gets them as they are, and both map values to the page through a linear scale. An
 * output callback collects cairo's bytes, and the SVG text is renumbered afterwards. Cairo
 * remembers an error in its context or surface, so the status is read after the drawing instead of
 * after each call.
 */
#include "app/balance/BalancePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <stdexcept>

#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "app/balance/BalanceSummary.h"

namespace arena {

namespace {

// Pixels for the PNG, points for the SVG. The panels stand at fixed places on this page, the upper
// frame from y 60 to 440 and the lower from 520 to 720, so a change of height means moving them
// too.
constexpr double kWidth = 1000.0;
constexpr double kHeight = 780.0;

struct Colour {
    double r, g, b;
};
// distinct at a glance and for the common colour-vision deficiencies
constexpr Colour kLineColours[] = {{0.00, 0.45, 0.70}, {0.90, 0.62, 0.00}, {0.00, 0.62, 0.45}, {0.80, 0.47, 0.65},
                                   {0.34, 0.71, 0.91}, {0.84, 0.37, 0.00}, {0.40, 0.40, 0.40}, {0.94, 0.89, 0.26}};
// The same values as the third and sixth line colours, but in the histogram they stand for
// results, not bot counts.
constexpr Colour kWin{0.00, 0.62, 0.45}, kFail{0.84, 0.37, 0.00};

void SetColour(cairo_t* cr, Colour c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// Draws in the current colour and font face, so the caller sets both first. `alignX` is the share
// of the text's advance that lies left of `x`: 0 starts the text there, 0.5 centres it, 1 ends it
// there. `y` is the baseline, not the top.
void Text(cairo_t* cr, double x, double y, const std::string& text, double alignX = 0.0, double size = 13.0) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, x - alignX * e.x_advance, y);
    cairo_show_text(cr, text.c_str());
}

// A rectangle on the page with the value range it shows. X and Y divide by the length of the
// range, so x1 must differ from x0 and y1 from y0. Cairo's y grows downwards, so Y measures from
// the bottom edge: with top 60, height 380 and a range of 0 to 1, the value 0.25 lands at 60 + 380
// - 95 = 345.
struct Panel {
    double left, top, width, height;
    double x0, x1, y0, y1;
    double X(double v) const { return left + (v - x0) / (x1 - x0) * width; }
    double Y(double v) const { return top + height - (v - y0) / (y1 - y0) * height; }
};

// Called last by both panels, so the border lies over the grid lines and bars that touch it.
void Frame(cairo_t* cr, const Panel& p) {
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, p.left, p.top, p.width, p.height);
    cairo_stroke(cr);
}

// Rounds range / wanted up to 1, 2 or 5 times a power of ten, so an axis gets about `wanted` steps
// or fewer. A range of 180 with 8 wanted gives 22.5, which exceeds 10 and 20, so the step is 50.
// The floor of 1e-9 keeps the logarithm finite for a range of 0.
double NiceStep(double range, int wanted) {
    const double raw = range / std::max(1, wanted);
    const double magnitude = std::pow(10.0, std::floor(std::log10(std::max(raw, 1e-9))));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * magnitude) return m * magnitude;
    return 10.0 * magnitude;
}

// Expects `groups` in the order Summarise gives them, levels ascending, because the lines are
// joined by comparing neighbours. The half level added at either end of the x range keeps the
// outermost points off the frame and gives a job of a single level a range of 1 instead of 0.
void DrawWinRates(cairo_t* cr, const BalanceJob& job, const std::vector<BalanceGroup>& groups, int played) {
    Panel p{80, 60, kWidth - 120, 380, job.firstLevel - 0.5, job.lastLevel + 0.5, 0.0, 1.0};
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    Text(cr, p.left, 30, "Win rate by level index (bars: 95 % interval)", 0.0, 16);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    char note[160];
    // snprintf cuts the note at the buffer's size, so a long player string such as a replay path
    // shortens the note and does not overrun it.
    std::snprintf(note, sizeof note, "player %s, %d matches, %d seeds each, match time %g s", job.player.c_str(),
                  played, static_cast<int>(job.seeds.size()), static_cast<double>(job.matchTime));
    Text(cr, p.left + p.width, 30, note, 1.0, 12);

    // The grid goes first, so the intervals and lines are painted over it.
    for (int pct = 0; pct <= 100; pct += 25) {
        const double y = p.Y(pct / 100.0);
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, p.left, y);
        cairo_line_to(cr, p.left + p.width, y);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        Text(cr, p.left - 8, y + 4, std::to_string(pct) + " %", 1.0, 12);
    }
    const int levels = job.lastLevel - job.firstLevel + 1;
    // At most 25 level labels: 10 levels are all labelled, 60 levels give ceil(2.4) = 3, so every
    // third.
    const int every = std::max(1, static_cast<int>(std::ceil(levels / 25.0)));
    for (int level = job.firstLevel; level <= job.lastLevel; level += every)
        Text(cr, p.X(level), p.top + p.height + 18, std::to_string(level), 0.5, 12);
    Text(cr, p.left + p.width / 2, p.top + p.height + 38, "level index", 0.5, 13);

    // Holds pointers into `groups`, which outlives it. The map orders the lines by bot count,
    // which settles their colour, offset and legend row.
    std::map<int, std::vector<const BalanceGroup*>> byBots;
    for (const BalanceGroup& g : groups) byBots[g.bots].push_back(&g);
    const int lines = static_cast<int>(byBots.size());
    // bars of the bot counts side by side around each level, so the intervals do not hide each other
    const double spread = std::min(0.5, 0.12 * std::max(0, lines - 1));
    int line = 0;
    for (const auto& [bots, members] : byBots) {
        // After eight bot counts the colours start again from the first.
        const Colour c = kLineColours[line % (sizeof kLineColours / sizeof kLineColours[0])];
        // In level units: three lines have a spread of 0.24 and stand at -0.12, 0 and +0.12. The
        // cap of 0.5 keeps every offset within a quarter level, so neighbouring levels stay apart.
        // A single line is not shifted, which also avoids dividing by lines - 1 = 0.
        const double offset = lines > 1 ? -spread / 2 + spread * line / (lines - 1) : 0.0;
        cairo_set_line_width(cr, 1.5);
        SetColour(cr, c);
        // One upright with two end caps per group, gathered into a single path that the stroke
        // below draws and clears. The ends come from low and high, not from a distance around the
        // rate, since a Wilson interval is not symmetric about it.
        for (const BalanceGroup* g : members) {
            const double x = p.X(g->levelIndex + offset);
            cairo_move_to(cr, x, p.Y(g->win.low));
            cairo_line_to(cr, x, p.Y(g->win.high));
            cairo_move_to(cr, x - 4, p.Y(g->win.low));
            cairo_line_to(cr, x + 4, p.Y(g->win.low));
            cairo_move_to(cr, x - 4, p.Y(g->win.high));
            cairo_line_to(cr, x + 4, p.Y(g->win.high));
        }
        cairo_stroke(cr);
        cairo_set_line_width(cr, 2.5);
        bool first = true;
        int last = 0;
        for (const BalanceGroup* g : members) {
            const double x = p.X(g->levelIndex + offset), y = p.Y(g->win.rate);
            // a level missing from the rows breaks the line rather than bridging it
            if (first || g->levelIndex != last + 1) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
            first = false;
            last = g->levelIndex;
        }
        cairo_stroke(cr);
        for (const BalanceGroup* g : members) {
            cairo_arc(cr, p.X(g->levelIndex + offset), p.Y(g->win.rate), 4.0, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        // the legend, top right inside the panel
        const double ly = p.top + 18 + 20 * line;
        cairo_rectangle(cr, p.left + p.width - 110, ly - 9, 22, 10);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        Text(cr, p.left + p.width - 82, ly, std::to_string(bots) + " bots", 0.0, 12);
        ++line;
    }
    Frame(cr, p);
}

// Wins and fails go into 24 equal bins over the match time. The panel's upper y bound is only a
// start value until the fullest bin is known, so nothing may be placed with p.Y before it is set.
void DrawTimes(cairo_t* cr, const BalanceJob& job, const std::vector<BalanceRow>& rows) {
    constexpr int kBins = 24;
    const double span = job.matchTime;
    Panel p{80, 520, kWidth - 120, 200, 0.0, span, 0.0, 1.0};
    struct Bin {
        int win = 0, fail = 0;
    };
    // timeouts all end at the match time: as a bar they would flatten the rest, so they are counted
    std::vector<Bin> bins(kBins);
    int timeouts = 0;
    for (const BalanceRow& r : rows) {
        // With a match time of 180 s, a match of 90 s falls in bin 12. One that ends at exactly
        // 180 s would give 24, so the clamp puts it in the last bin, 23.
        const int i = std::clamp(static_cast<int>(r.gameTime / span * kBins), 0, kBins - 1);
        if (r.result == "win") ++bins[i].win;
        else if (r.result == "fail") ++bins[i].fail;
        else ++timeouts;
    }
    // Starts at 1, not 0, so that a run without decided matches still gets an axis of some height;
    // p.Y would divide by zero otherwise.
    int most = 1;
    for (const Bin& b : bins) most = std::max(most, b.win + b.fail);
    const double step = NiceStep(most, 4);
    // The axis ends on a grid line at or above the fullest bin: 7 matches give a step of 2 and a
    // top of 8.
    p.y1 = std::ceil(most / step) * step;

    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    Text(cr, p.left, p.top - 20, "Match times of the decided matches", 0.0, 16);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_line_width(cr, 1.0);
    // The small tolerance keeps the topmost line when the added-up steps end a little above y1.
    for (double v = 0; v <= p.y1 + 1e-9; v += step) {
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, p.left, p.Y(v));
        cairo_line_to(cr, p.left + p.width, p.Y(v));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        char label[32];
        std::snprintf(label, sizeof label, "%g", v);
        Text(cr, p.left - 8, p.Y(v) + 4, label, 1.0, 12);
    }
    const double tick = NiceStep(span, 8);
    for (double t = 0; t <= span + 1e-9; t += tick) {
        char label[32];
        std::snprintf(label, sizeof label, "%g", t);
        Text(cr, p.X(t), p.top + p.height + 18, label, 0.5, 12);
    }
    Text(cr, p.left + p.width / 2, p.top + p.height + 38, "game seconds", 0.5, 13);
    Text(cr, p.left - 60, p.top - 4, "matches", 0.0, 12);

    const double binWidth = p.width / kBins;
    for (int i = 0; i < kBins; ++i) {
        // Height already filled in this bin: wins stand on the axis, fails on top of the wins.
        double base = 0;
        for (const auto& [count, colour] : {std::pair{bins[i].win, kWin}, std::pair{bins[i].fail, kFail}}) {
            if (count == 0) continue;
            SetColour(cr, colour);
            // Cairo takes the upper left corner, which is the bar's higher value. One unit left
            // free on either side separates neighbouring bars.
            cairo_rectangle(cr, p.left + i * binWidth + 1, p.Y(base + count), binWidth - 2, p.Y(base) - p.Y(base + count));
            cairo_fill(cr);
            base += count;
        }
    }
    const std::pair<const char*, Colour> legend[] = {{"win", kWin}, {"fail", kFail}};
    for (int i = 0; i < 2; ++i) {
        const double lx = p.left + 12 + 90 * i, ly = p.top + 18;
        SetColour(cr, legend[i].second);
        cairo_rectangle(cr, lx, ly - 9, 14, 10);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        Text(cr, lx + 20, ly, legend[i].first, 0.0, 12);
    }
    char note[96];
    std::snprintf(note, sizeof note, "and %d timeouts (at %g s, not drawn)", timeouts, span);
    // Two legend entries of 90 units each come first, so the note takes the third place.
    Text(cr, p.left + 12 + 180, p.top + 18, note, 0.0, 12);
    Frame(cr, p);
}

// Painting the page white comes first, since a new RGB24 image is black and a new SVG page is
// transparent.
void Draw(cairo_t* cr, const BalanceJob& job, const std::vector<BalanceRow>& rows) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    DrawWinRates(cr, job, Summarise(rows), static_cast<int>(rows.size()));
    DrawTimes(cr, job, rows);
}

// Cairo's write callback, called any number of times with consecutive pieces. `closure` must be
// the std::string to fill. The length is passed on because PNG data contains zero bytes.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

/// cairo numbers the surfaces of an SVG document from a counter of the whole process, so a
/// second picture drawn in one process would differ from the same picture drawn alone: the
/// numbers are given again in the order they appear, from 1.
std::string RenumberSurfaces(const std::string& svg) {
    // Static because building a regex is costly; the expression never changes.
    static const std::regex kSurface("surface([0-9]+)");
    std::map<std::string, int> numbers;
    std::string out;
    auto last = svg.cbegin();
    for (std::sregex_iterator it(svg.begin(), svg.end(), kSurface), end; it != end; ++it) {
        const auto& m = *it;
        out.append(last, m[0].first);
        // The new number is worked out before the insertion and used only for a name not seen yet.
        // So surface7, surface9, surface7 become surface1, surface2, surface1, and references
        // still meet their definitions.
        const auto [entry, added] = numbers.try_emplace(m[1].str(), static_cast<int>(numbers.size()) + 1);
        out += "surface" + std::to_string(entry->second);
        last = m[0].second;
    }
    out.append(last, svg.cend());
    return out;
}

// Throws, so callers destroy their cairo objects before calling it.
void Check(cairo_status_t status, const char* what) {
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("the balance picture (") + what + ") could not be drawn: " +
                                 cairo_status_to_string(status));
}

}  // namespace

BalancePlot DrawBalancePlot(const BalanceJob& job, const std::vector<BalanceRow>& rows) {
    BalancePlot plot;
    {
        // Cairo's create functions return an object in an error state instead of null, so a
        // failure here shows up in the status read after drawing.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kWidth),
                                                              static_cast<int>(kHeight));
        cairo_t* cr = cairo_create(surface);
        Draw(cr, job, rows);
        const cairo_status_t drawn = cairo_status(cr);
        cairo_destroy(cr);
        // The context is gone by now, but its status was saved. A failed drawing is not encoded;
        // its own status is passed on.
        const cairo_status_t written =
            drawn == CAIRO_STATUS_SUCCESS ? cairo_surface_write_to_png_stream(surface, Append, &plot.png) : drawn;
        cairo_surface_destroy(surface);
        Check(written, "PNG");
    }
    {
        // The surface keeps the address of plot.svg and writes to it until it is finished, so the
        // string must stay in place and untouched until then.
        cairo_surface_t* surface = cairo_svg_surface_create_for_stream(Append, &plot.svg, kWidth, kHeight);
        cairo_t* cr = cairo_create(surface);
        Draw(cr, job, rows);
        const cairo_status_t drawn = cairo_status(cr);
        cairo_destroy(cr);
        // the document is complete only once the surface is finished
        cairo_surface_finish(surface);
        const cairo_status_t finished = cairo_surface_status(surface);
        cairo_surface_destroy(surface);
        // An error while drawing is reported ahead of the one from finishing, which may only be
        // its consequence.
        Check(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished, "SVG");
        plot.svg = RenumberSurfaces(plot.svg);
    }
    // the font caches the labels filled are let go: a picture is drawn once at the end of a run,
    // and the next one, if any, looks its fonts up again
    cairo_debug_reset_static_data();
    // Comes after cairo's reset, because cairo's font caches hold fontconfig objects. Both calls
    // need every surface and context above destroyed already.
    FcFini();
    return plot;
}

}  // namespace arena
