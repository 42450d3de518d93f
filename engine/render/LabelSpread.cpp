#include "engine/render/LabelSpread.h"

#include <algorithm>
#include <numeric>

namespace engine {

namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

}  // namespace

void SpreadLabels(std::vector<LabelBox>& boxes) {
    std::vector<size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return boxes[a].depth < boxes[b].depth; });
    std::vector<size_t> placed;
    placed.reserve(boxes.size());
    for (size_t i : order) {
        Rect& r = boxes[i].rect;
        // each move lifts the box above one placed box, and a box never comes down, so the
        // walk ends after at most one move per placed box
        for (size_t moves = 0; moves <= placed.size(); ++moves) {
            const Rect* hit = nullptr;
            for (size_t j : placed)
                if (Overlap(r, boxes[j].rect) && (!hit || boxes[j].rect.y < hit->y)) hit = &boxes[j].rect;
            if (!hit) break;
            r.y = hit->yMax();
        }
        placed.push_back(i);
    }
}

}  // namespace engine
