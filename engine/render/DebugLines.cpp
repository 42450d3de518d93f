#include "engine/render/DebugLines.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

std::vector<std::pair<int, DebugLines::Drawer>>& Drawers() {
    static std::vector<std::pair<int, DebugLines::Drawer>> drawers;
    return drawers;
}
int g_nextDrawer = 0;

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

void DebugLines::Collect(std::vector<DebugLine>& lines) {
    lines.clear();
    if (Drawers().empty()) return;
    auto drawers = Drawers();  // a drawer may remove itself
    for (auto& [id, drawer] : drawers) drawer(lines);
}

}  // namespace engine
