/*
 * Condenses RGBA pictures into a short colour list, then answers which entry a given colour should
 * use. BuildPalette bins sampled pixels into a grid, keeps the occupied cells, splits them into
 * boxes that Measure ranks, and takes the box averages as starting centres for k-means before
 * rounding to bytes. It is static and keeps nothing between calls. An instance wraps a finished
 * list, and Nearest fills its lookup table through Search as colours are asked for.
 */
#include "engine/gif/ColorQuantizer.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// One histogram bin. The sums take the full 8-bit values, so the mean is the average of the
// sampled pixels and not the centre of the bin; a bin that met a single colour gives that colour
// back.
struct Cell {
    double count = 0;
    double sum[3] = {0, 0, 0};
    float mean[3] = {0, 0, 0};
};

struct Box {
    std::vector<int> cells;  // indices into the non-empty cell list
    double count = 0;
    double spread = 0;  // count times the widest channel range: the split priority
    int axis = 0;
};

// Must run again whenever the box's cell list changes. Equal ranges go to the earlier channel. The
// range enters the spread squared: 100 pixels over a range of 10 score 10000, while 2 pixels over
// a range of 100 score 20000 and are split first.
void Measure(Box& box, const std::vector<Cell>& cells) {
    float lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    box.count = 0;
    for (int i : box.cells) {
        const Cell& c = cells[i];
        box.count += c.count;
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], c.mean[k]);
            hi[k] = std::max(hi[k], c.mean[k]);
        }
    }
    box.axis = 0;
    for (int k = 1; k < 3; ++k)
        if (hi[k] - lo[k] > hi[box.axis] - lo[box.axis]) box.axis = k;
    float range = hi[box.axis] - lo[box.axis];
    // A box of one cell cannot be split, so its -1 ranks below every box that still can.
    box.spread = box.cells.size() > 1 ? static_cast<double>(range) * range * box.count : -1;
}

float Distance(const float a[3], const float b[3]) {
    float d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
    return d0 * d0 + d1 * d1 + d2 * d2;
}

}  // namespace

std::vector<PaletteColor> ColorQuantizer::BuildPalette(const std::vector<const std::vector<uint8_t>*>& pictures,
                                                       int maxColors, int quality) {
    maxColors = std::clamp(maxColors, 1, 256);
    quality = std::clamp(quality, 1, 100);
    // quality 100 reads every pixel; 1 reads one in ten
    const size_t stride = static_cast<size_t>(1 + (100 - quality) / 11);
    // An upper limit: 9 passes at quality 100, 5 at 50, 1 below 12. The loop stops sooner once the
    // centres settle.
    const int passes = 1 + quality / 12;

    std::vector<Cell> grid(32 * 32 * 32);
    for (const auto* picture : pictures) {
        const size_t pixels = picture->size() / 4;
        const uint8_t* p = picture->data();
        // Sampling restarts at pixel 0 of each picture, so a small one still counts at a large
        // stride. Alpha is not read.
        for (size_t i = 0; i < pixels; i += stride) {
            const uint8_t* px = p + i * 4;
            // Five bits per channel: (200, 100, 50) falls in bin (25, 12, 6), which is index
            // 25990.
            Cell& c = grid[(px[0] >> 3) << 10 | (px[1] >> 3) << 5 | (px[2] >> 3)];
            c.count += 1;
            c.sum[0] += px[0];
            c.sum[1] += px[1];
            c.sum[2] += px[2];
        }
    }
    std::vector<Cell> cells;
    for (Cell& c : grid) {
        if (c.count == 0) continue;
        for (int k = 0; k < 3; ++k) c.mean[k] = static_cast<float>(c.sum[k] / c.count);
        cells.push_back(c);
    }
    if (cells.empty()) return {PaletteColor{}};

    // median cut: split the box with the largest weighted spread at its weighted median
    std::vector<Box> boxes(1);
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) boxes[0].cells.push_back(i);
    Measure(boxes[0], cells);
    while (static_cast<int>(boxes.size()) < maxColors) {
        auto widest = std::max_element(boxes.begin(), boxes.end(),
                                       [](const Box& a, const Box& b) { return a.spread < b.spread; });
        if (widest->spread < 0) break;  // every box is one cell
        Box& box = *widest;
        const int axis = box.axis;
        std::sort(box.cells.begin(), box.cells.end(),
                  [&](int a, int b) { return cells[a].mean[axis] < cells[b].mean[axis]; });
        double half = box.count / 2, seen = 0;
        size_t cut = 1;
        // Stopping one short of the end leaves at least one cell on each side. Sorted counts 1, 1,
        // 8 have half 5, which is not reached in time, so the cut falls at 2 and the heavy cell
        // stands alone.
        for (size_t i = 0; i + 1 < box.cells.size(); ++i) {
            seen += cells[box.cells[i]].count;
            cut = i + 1;
            if (seen >= half) break;
        }
        Box upper;
        upper.cells.assign(box.cells.begin() + static_cast<long>(cut), box.cells.end());
        box.cells.resize(cut);
        // Both halves are measured before the push_back, which may reallocate the vector and leave
        // `box` dangling.
        Measure(box, cells);
        Measure(upper, cells);
        boxes.push_back(std::move(upper));
    }

    std::vector<std::array<float, 3>> centres(boxes.size());
    for (size_t b = 0; b < boxes.size(); ++b) {
        double s[3] = {0, 0, 0};
        for (int i : boxes[b].cells)
            for (int k = 0; k < 3; ++k) s[k] += cells[i].sum[k];
        // The count is not zero here: unoccupied cells were dropped and no cut leaves a box empty.
        for (int k = 0; k < 3; ++k) centres[b][k] = static_cast<float>(s[k] / boxes[b].count);
    }

    // k-means over the cells, weighted by their pixel counts
    std::vector<double> acc(centres.size() * 4);
    for (int pass = 0; pass < passes; ++pass) {
        std::fill(acc.begin(), acc.end(), 0.0);
        for (const Cell& c : cells) {
            size_t best = 0;
            float bestD = std::numeric_limits<float>::max();
            for (size_t j = 0; j < centres.size(); ++j) {
                float d = Distance(c.mean, centres[j].data());
                if (d < bestD) bestD = d, best = j;
            }
            acc[best * 4] += c.count;
            for (int k = 0; k < 3; ++k) acc[best * 4 + 1 + k] += c.sum[k];
        }
        bool moved = false;
        for (size_t j = 0; j < centres.size(); ++j) {
            // A centre that attracted no cell stays where it was, which also avoids dividing by
            // zero.
            if (acc[j * 4] == 0) continue;
            for (int k = 0; k < 3; ++k) {
                float v = static_cast<float>(acc[j * 4 + 1 + k] / acc[j * 4]);
                moved = moved || std::abs(v - centres[j][k]) > 0.25f;
                centres[j][k] = v;
            }
        }
        if (!moved) break;
    }

    std::vector<PaletteColor> palette;
    for (const auto& c : centres) {
        PaletteColor p{static_cast<uint8_t>(std::clamp(c[0] + 0.5f, 0.f, 255.f)),
                       static_cast<uint8_t>(std::clamp(c[1] + 0.5f, 0.f, 255.f)),
                       static_cast<uint8_t>(std::clamp(c[2] + 0.5f, 0.f, 255.f))};
        // Centres that round to the same bytes are merged, so the palette can be shorter than
        // maxColors.
        if (std::find(palette.begin(), palette.end(), p) == palette.end()) palette.push_back(p);
    }
    return palette;
}

ColorQuantizer::ColorQuantizer(std::vector<PaletteColor> palette)
    : palette_(std::move(palette)), table_(64 * 64 * 64, -1) {
    // Guarantees an entry 0, which Search returns as its starting answer.
    if (palette_.empty()) palette_.push_back(PaletteColor{});
}

uint8_t ColorQuantizer::Nearest(int r, int g, int b) {
    r = std::clamp(r, 0, 255), g = std::clamp(g, 0, 255), b = std::clamp(b, 0, 255);
    // The slot is a reference, so the answer found below is stored in the table. Red 13 uses slot
    // 3 and is searched as 14, the same as 12, 14 and 15.
    int16_t& slot = table_[(r >> 2) << 12 | (g >> 2) << 6 | (b >> 2)];
    // a cell answers for the centre of its 4x4x4 block, so the table is the same whatever order
    // the colours are asked in
    if (slot < 0) slot = Search((r & ~3) + 2, (g & ~3) + 2, (b & ~3) + 2);
    return static_cast<uint8_t>(slot);
}

uint8_t ColorQuantizer::Search(int r, int g, int b) const {
    int best = 0, bestD = std::numeric_limits<int>::max();
    for (size_t i = 0; i < palette_.size(); ++i) {
        int dr = palette_[i].r - r, dg = palette_[i].g - g, db = palette_[i].b - b;
        int d = dr * dr + dg * dg + db * db;
        // The strict comparison gives ties to the lowest index.
        if (d < bestD) bestD = d, best = static_cast<int>(i);
    }
    return static_cast<uint8_t>(best);
}

}  // namespace engine
