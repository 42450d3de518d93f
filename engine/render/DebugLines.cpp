/*
 * Keeps two process-wide sources of debug lines, registered drawers and a queue of timed lines,
 * and merges them with the gizmos once per Collect. Drawers stay until removed, while timed lines
 * leave the queue when their time is over or after one Collect. The state has no lock, so all
 * calls belong on one thread.
 */
#include "engine/render/DebugLines.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "engine/render/Gizmos.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Built on first use, so a drawer can be registered during static initialisation of another source
// file.
std::vector<std::pair<int, DebugLines::Drawer>>& Drawers() {
    static std::vector<std::pair<int, DebugLines::Drawer>> drawers;
    return drawers;
}
int g_nextDrawer = 0;

struct TimedLine {
    DebugLine line;
    double until;  // game time it is drawn up to; negative: the next rendered frame only
};
std::deque<TimedLine>& Timed() {
    static std::deque<TimedLine> lines;
    return lines;
}

}  // namespace

int DebugLines::AddDrawer(Drawer drawer) {
    Drawers().push_back({++g_nextDrawer, std::move(drawer)});
    return g_nextDrawer;
}

void DebugLines::RemoveDrawer(int id) {
    auto& d = Drawers();
    d.erase(std::remove_if(d.begin(), d.end(), [id](const auto& p) { return p.first == id; }), d.end());
}

int DebugLines::drawerCount() { return static_cast<int>(Drawers().size()); }

void DebugLines::DrawLine(Vector3 from, Vector3 to, Color color, float seconds) {
    auto& timed = Timed();
    if (timed.size() >= kMaxTimedLines) timed.pop_front();
    // A negative until marks a one-frame line, so the clock is held at 0 or more to keep a timed
    // line from looking like one. At time 10, 2 seconds give until = 12, and the line still shows
    // in a frame at exactly 12.
    timed.push_back({{from, to, color}, seconds > 0.0f ? std::max(0.0, Time::time()) + seconds : -1.0});
}

size_t DebugLines::timedLineCount() { return Timed().size(); }

void DebugLines::Collect(std::vector<DebugLine>& lines) {
    lines.clear();
    if (!Drawers().empty()) {
        // Working on the copy also means that a drawer added or removed during the loop changes
        // the calls only from the next Collect.
        auto drawers = Drawers();  // a drawer may remove itself
        for (auto& [id, drawer] : drawers) drawer(lines);
    }
    auto& timed = Timed();
    if (!timed.empty()) {
        const double now = Time::time();
        // lines whose time is over go before they are drawn; one-frame lines after
        timed.erase(std::remove_if(timed.begin(), timed.end(),
                                   [now](const TimedLine& t) { return t.until >= 0.0 && t.until < now; }),
                    timed.end());
        for (const TimedLine& t : timed) lines.push_back(t.line);
        timed.erase(std::remove_if(timed.begin(), timed.end(), [](const TimedLine& t) { return t.until < 0.0; }),
                    timed.end());
    }
    Gizmos::Collect(lines);
}

}  // namespace engine
