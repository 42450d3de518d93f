/*
 * Turns each canvas element into textured quads, in list order, and flushes them once all have
 * been added. An image becomes one quad or nine patches, while a text is first measured and laid
 * out by TextSystem and then added glyph by glyph with the text atlas as its texture. Both kinds
 * go through the same UiQuads, so a later element can cover an earlier one whichever kind it is.
 */
#include "engine/render/CanvasPass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/PassResources.h"
#include "engine/render/TextSystem.h"
#include "engine/render/UiQuads.h"

namespace engine {

namespace {

// The magenta case is tested first, so it wins over slicing and ignores the element's own colour,
// uv and texture.
void DrawImage(const SceneFrame::CanvasElement& e, const PassResources& gpu, UiQuads& quads) {
    const Vector3* corners = e.corners.data();
    if (e.magenta) {
        const uint8_t magenta[4] = {255, 0, 255, 255};
        const float uv[4] = {0, 0, 1, 1};
        quads.Add(corners, uv, magenta, gpu.white);
    } else if (e.sliced) {
        const float x0 = corners[0].x, y0 = corners[0].y, x3 = corners[2].x, y3 = corners[2].y;
        // Capping at half of each side keeps opposite borders from overlapping. A 100 x 40
        // rectangle at scale 1 gives min(50, 20, 32) = 20, so the rows lie at 0, 20, 20 and 40 and
        // the middle row has no height.
        const float border = std::min({std::fabs(x3 - x0) * 0.5f, std::fabs(y3 - y0) * 0.5f, 32.0f * e.scale});
        const float xs[4] = {x0, x0 + border, x3 - border, x3};
        const float ys[4] = {y0, y0 + border, y3 - border, y3};
        // The two inner coordinates are equal, so the middle patches stretch the centre line of
        // the picture and the corners show a quarter each. The element's own uv is not used here.
        const float us[4] = {0, 0.5f, 0.5f, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const Vector3 q[4] = {{xs[i], ys[j], 0}, {xs[i], ys[j + 1], 0}, {xs[i + 1], ys[j + 1], 0},
                                      {xs[i + 1], ys[j], 0}};
                const float uv[4] = {us[i], us[j], us[i + 1], us[j + 1]};
                quads.Add(q, uv, e.color, e.texture);
            }
    } else {
        quads.Add(corners, e.uv, e.color, e.texture);
    }
}

void DrawText(const SceneFrame::CanvasElement& e, TextSystem& text, UiQuads& quads) {
    const auto& corners = e.corners;
    const float x0 = std::min(corners[0].x, corners[2].x), x1 = std::max(corners[0].x, corners[2].x);
    const float y0 = std::min(corners[0].y, corners[2].y), y1 = std::max(corners[0].y, corners[2].y);
    // The alignment counts row by row from the top left, three to a row: 5 gives column 2 and row
    // 1, so ax = 1 (right) and ay = 0.5 (middle).
    const float ax = static_cast<float>(e.alignment % 3) * 0.5f;
    const float ay = static_cast<float>(e.alignment / 3) * 0.5f;
    const float width = x1 - x0, height = y1 - y0;
    TextLayoutResult layout;
    if (e.bestFit) {
        // Binary search over unscaled sizes, which relies on every size below a fitting one
        // fitting too. For 10 to 40 it tries 25 first, then 33 if that fits or 17 if not. If
        // nothing fits, or the range is empty, best stays at minSize.
        int lo = e.minSize, hi = e.maxSize, best = lo;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const TextLayoutResult t = text.Measure(e.text, mid * e.scale, true, width);
            if (t.width <= width + 0.5f && t.height <= height + 0.5f && !t.brokeWords) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        layout = text.Layout(e.text, best * e.scale, ax, true, width);
    } else {
        layout = text.Layout(e.text, e.fontSize * e.scale, ax, true, width);
    }
    // Rounding starts the text block on whole coordinates: x0 = 10, width 101, a layout 50 wide
    // and ax = 0.5 give 35.5, which becomes 36.
    const float left = std::round(x0 + (width - layout.width) * ax);
    // y grows upwards here, so the free height is taken off the top edge y1, and the glyph offsets
    // are added to a baseline one ascent below top.
    const float top = std::round(y1 - (height - layout.height) * ay);
    const float baseline = top - layout.ascent;
    for (const GlyphQuad& q : layout.quads) {
        const Vector3 g[4] = {{left + q.x0, baseline + q.y0, 0},
                              {left + q.x0, baseline + q.y1, 0},
                              {left + q.x1, baseline + q.y1, 0},
                              {left + q.x1, baseline + q.y0, 0}};
        const float uv[4] = {q.u0, q.v0, q.u1, q.v1};
        quads.Add(g, uv, e.color, text.atlas());
    }
}

}  // namespace

void CanvasPass(RenderDevice& device, const PassResources& gpu, const SceneFrame& frame, TextSystem& text,
                UiQuads& quads, int width, int height) {
    for (const SceneFrame::CanvasElement& e : frame.canvas) {
        if (e.isText)
            DrawText(e, text, quads);
        else
            DrawImage(e, gpu, quads);
    }
    quads.Flush(device, gpu, text, width, height);
}

}  // namespace engine
