/*
 * Runs the registered gizmo drawers while gizmos are on and sends their DrawLine calls into the
 * list given to Collect. The list is reached through g_target, which is set just for the duration
 * of that loop.
 */
#include "engine/render/Gizmos.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

std::vector<std::pair<int, Gizmos::Drawer>>& Drawers() {
    static std::vector<std::pair<int, Gizmos::Drawer>> drawers;
    return drawers;
}
int g_nextDrawer = 0;
bool g_enabled = false;
std::vector<DebugLine>* g_target = nullptr;  // the frame's lines while drawers run

}  // namespace

Color Gizmos::color = Color::white();

bool Gizmos::enabled() { return g_enabled; }
void Gizmos::set_enabled(bool value) { g_enabled = value; }

void Gizmos::DrawLine(Vector3 from, Vector3 to) {
    // Without a target the line is dropped, not kept for later.
    if (g_target) g_target->push_back({from, to, color});
}

int Gizmos::AddDrawer(Drawer drawer) {
    Drawers().push_back({++g_nextDrawer, std::move(drawer)});
    return g_nextDrawer;
}

void Gizmos::RemoveDrawer(int id) {
    auto& d = Drawers();
    d.erase(std::remove_if(d.begin(), d.end(), [id](const auto& p) { return p.first == id; }), d.end());
}

void Gizmos::Collect(std::vector<DebugLine>& lines) {
    // Leaves the lines already collected as they are; this step appends and does not clear.
    if (!g_enabled || Drawers().empty()) return;
    auto drawers = Drawers();  // a drawer may remove itself
    g_target = &lines;
    for (auto& [id, drawer] : drawers) {
        // Reset for each drawer, so a colour set by one does not leak into the next.
        color = Color::white();
        drawer();
    }
    g_target = nullptr;
}

}  // namespace engine
