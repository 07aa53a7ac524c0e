// Lamp and camera glyphs and circles. Glyph lines are built from the
// object's origin and the tips of its three axes, so a glyph turns and
// scales with its object.
#include "editors/common/drawing.h"

#include <cmath>
#include <cstring>

namespace {

// A line of a glyph: its two ends as origin + a·X + b·Y + c·Z, with X, Y
// and Z the offsets of the axis tips from the origin.
struct GlyphLine {
    float a0, b0, c0;
    float a1, b1, c1;
};

// The pyramid: apex at the origin, base square two units out along Y.
constexpr GlyphLine kPyramid[] = {
    {0, 0, 0, 1, 2, 1},  {0, 0, 0, -1, 2, 1},   {0, 0, 0, -1, 2, -1},  {0, 0, 0, 1, 2, -1},
    {1, 2, 1, -1, 2, 1}, {-1, 2, 1, -1, 2, -1}, {-1, 2, -1, 1, 2, -1}, {1, 2, -1, 1, 2, 1},
};

// One ray along Y.
constexpr GlyphLine kRay[] = {{0, 0, 0, 0, 1, 0}};

// Four rays to the corners of a square around Y, two units out.
constexpr GlyphLine kSquare[] = {
    {0, 0, 0, 1, 2, 1},
    {0, 0, 0, -1, 2, 1},
    {0, 0, 0, -1, 2, -1},
    {0, 0, 0, 1, 2, -1},
};

// Six rays 60 degrees apart in the X-Z plane, two units long.
constexpr float kC30 = 0.866f;
constexpr GlyphLine kSixRays[] = {
    {0, 0, 0, 2.0f, 0, 0},  {0, 0, 0, 1.0f, 0, 2.0f * kC30},   {0, 0, 0, -1.0f, 0, 2.0f * kC30},
    {0, 0, 0, -2.0f, 0, 0}, {0, 0, 0, -1.0f, 0, -2.0f * kC30}, {0, 0, 0, 1.0f, 0, -2.0f * kC30},
};

struct GlyphShape {
    const GlyphLine* lines;
    int count;
};

template <int N> constexpr GlyphShape shape(const GlyphLine (&lines)[N])
{
    return GlyphShape{lines, N};
}

bool is_camera(const Object* object, const Object* chosen)
{
    return object == chosen || std::strcmp(object->name, "CAMERA") == 0;
}

} // namespace

// Draws a glyph's line list with factor f on the axis offsets, dashed in
// every pane.
static void draw_glyph_lines(CWireDrawing& d, const Object* object, const GlyphShape& s, double f)
{
    const CachePoint* e = object->cache->entries;
    const Vector& o = e[CACHE_ORIGIN].world;
    Vector dx, dy, dz;
    vsub(&dx, &e[CACHE_AXIS_X].world, &o);
    vsub(&dy, &e[CACHE_AXIS_Y].world, &o);
    vsub(&dz, &e[CACHE_AXIS_Z].world, &o);
    auto at = [&](float a, float b, float c, CachePoint* out) {
        Vector w = o;
        vaddscaled(&w, &w, f * a, &dx);
        vaddscaled(&w, &w, f * b, &dy);
        vaddscaled(&w, &w, f * c, &dz);
        cache_point_set(out, &w);
    };
    for (int i = 0; i < s.count; ++i) {
        const GlyphLine& l = s.lines[i];
        CachePoint p0, p1;
        at(l.a0, l.b0, l.c0, &p0);
        at(l.a1, l.b1, l.c1, &p1);
        d.DrawLine3D(&p0, &p1, 0);
    }
}

void CWireDrawing::DrawLampGlyph(Object* object, uint16_t code)
{
    if (!object || !object->cache)
        return;
    switch (code) {
    case 0x0500:
        draw_glyph_lines(*this, object, shape(kRay), 1.0);
        break;
    case 0x0700:
        draw_glyph_lines(*this, object, shape(kSquare), 1.0);
        break;
    case 0x0300:
        draw_glyph_lines(*this, object, shape(kPyramid), 1.0);
        break;
    case 0x0200:
    case 0x0600:
        draw_glyph_lines(*this, object, shape(kSixRays), 1.0);
        break;
    default: // 0x0100: the circle alone
        break;
    }
}

void CWireDrawing::DrawGlyph(Object* object)
{
    if (!object || !object->cache)
        return;
    int saved = viewBits;
    // The camera is not drawn in the perspective pane that looks through it.
    if (editorKind == 4 && cameraViewOn && is_camera(object, cameraObject))
        viewBits &= ~1;
    uint16_t kind = object->type & TYPE_GLYPH_MASK;
    double s = ViewScale();
    DrawCircle(object, 16.0 / s);
    if (kind == GLYPH_CAMERA) {
        DrawCircle(object, 12.0 / s);
        if (stageDisplayFlags & 1)
            draw_glyph_lines(*this, object, shape(kPyramid), 0.5);
    } else if (stageDisplayFlags & 2) {
        // A light's rays show only while the lamps are shown (Light Lines).
        DrawLampGlyph(object, kind);
    }
    viewBits = saved;
}

void CWireDrawing::DrawCircle(Object* object, double radius)
{
    if (!object || !object->cache)
        return;
    if (!(std::fabs(radius - circleRadius_) < 1e-6)) {
        circleRadius_ = radius;
        const double step = 0.1308996938995747;
        for (int k = 0; k < 12; ++k) {
            circle_[k][0] = std::cos(k * step) * radius;
            circle_[k][1] = std::sin(k * step) * radius;
        }
    }
    const Vector& centre = object->cache->entries[CACHE_ORIGIN].world;
    int saved = viewBits;
    for (int kind = 0; kind < 4; ++kind) {
        if (!(paneMask & saved & (1 << kind)))
            continue;
        viewBits = 1 << kind;
        Vector u{1, 0, 0}, v{0, 0, 1};
        if (kind == PANE_RIGHT)
            u = Vector{0, 1, 0};
        else if (kind == PANE_TOP)
            v = Vector{0, 1, 0};
        else if (kind == PANE_PERSPECTIVE && view) {
            u = view->camera.axes.X;
            v = view->camera.axes.Z;
        }
        CachePoint pts[48];
        for (int q = 0; q < 4; ++q) {
            for (int k = 0; k < 12; ++k) {
                double c = circle_[k][0], sn = circle_[k][1];
                double a, b;
                switch (q) {
                case 0:
                    a = c, b = sn;
                    break;
                case 1:
                    a = -sn, b = c;
                    break;
                case 2:
                    a = -c, b = -sn;
                    break;
                default:
                    a = sn, b = -c;
                    break;
                }
                Vector w = centre;
                vaddscaled(&w, &w, a, &u);
                vaddscaled(&w, &w, b, &v);
                cache_point_set(&pts[q * 12 + k], &w);
            }
        }
        for (int i = 0; i < 48; ++i)
            DrawLine3D(&pts[i], &pts[(i + 1) % 48], -1);
    }
    viewBits = saved;
}
