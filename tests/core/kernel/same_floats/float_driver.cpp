// Built twice with FLOAT_DRIVER_BUILD naming the namespace. The sources under
// test are compiled into that namespace here, together with their headers,
// so that each copy is compiled with its own flags and no inline routine is
// shared between the two (the linker would keep only one of them).
#include "tests/core/kernel/same_floats/float_driver.h"

// Everything the included sources take from the standard library comes first,
// outside the namespace.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace FLOAT_DRIVER_BUILD {

#include "core/kernel/axis_frame.cpp"
#include "core/kernel/blend.cpp"
#include "core/kernel/rotation.cpp"
#include "core/kernel/vector.cpp"
#include "display/face_clip.cpp"
#include "display/pane_projection.cpp"

// The face clipper reports an inconsistent clip; the driver only counts it.
int reported = 0;
// Defined inside the build's namespace next to the included sources, so each copy of the face
// clipper reports into its own counter. The count is appended at the end of the pane table.
void report_message(const std::string&, const std::string&, MessageIcon, void*)
{
    reported++;
}

namespace {

// The classic linear congruential generator: the same numbers in every build.
struct Numbers {
    // Fixed seed, so frame_table draws the same sequence in both builds. pane_table resets it to
    // 777.
    uint32_t state = 12345;
    double next(double lo, double hi)
    {
        // The arithmetic wraps modulo 2^32 because state is uint32_t, which makes the sequence the
        // same on every platform.
        state = state * 214013u + 2531011u;
        // Bits 8 to 31 give a 24-bit fraction in [0, 1), so the result lies in [lo, hi). The
        // largest value, 0xffffff / 0x1000000, stays just below hi.
        return lo + (hi - lo) * double((state >> 8) & 0xffffff) / double(0x1000000);
    }
    Vector vector(double lo, double hi)
    {
        Vector v;
        v.x = float(next(lo, hi));
        v.y = float(next(lo, hi));
        v.z = float(next(lo, hi));
        return v;
    }
    // Braced initializer lists are evaluated left to right, so X, Y and Z always take their draws
    // in that order.
    Axes axes() { return Axes{vector(-5, 5), vector(-5, 5), vector(-5, 5)}; }
};

struct Sink {
    std::vector<uint32_t>* out;
    void put(float value)
    {
        uint32_t word;
        // Copying the bytes compares bit patterns rather than values, so -0 versus +0, or a
        // different NaN, counts as a difference.
        std::memcpy(&word, &value, sizeof word);
        out->push_back(word);
    }
    void put(double value)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        // A double takes two words: low half first, then high half.
        out->push_back(uint32_t(bits));
        out->push_back(uint32_t(bits >> 32));
    }
    void put(int32_t value) { out->push_back(uint32_t(value)); }
    void put(const Vector& v)
    {
        put(v.x);
        put(v.y);
        put(v.z);
    }
    void put(const Axes& a)
    {
        put(a.X);
        put(a.Y);
        put(a.Z);
    }
    void put(const AxisFrame& f)
    {
        put(f.origin);
        put(f.axes);
    }
    void put(const CachePoint& p)
    {
        put(p.world);
        put(p.view_x);
        put(p.depth);
        put(p.view_z);
        put(p.half_width);
        put(p.half_height);
    }
};

AxisFrame random_frame(Numbers& n)
{
    // The braced list draws the origin before the axes. orthonormalize_zxy then makes the random
    // axes a proper triad.
    AxisFrame f{n.vector(-100, 100), n.axes()};
    orthonormalize_zxy(&f.axes);
    return f;
}

} // namespace

void frame_table(std::vector<uint32_t>* out)
{
    Sink sink{out};
    Numbers n;
    for (int i = 0; i < 2000; ++i) {
        // raw is kept as drawn, which is not orthonormal. Each orthonormalization works on its own
        // copy.
        const Axes raw = n.axes();
        Axes a = raw;
        orthonormalize_zxy(&a);
        sink.put(a);
        Axes b = raw;
        orthonormalize_yzx(&b);
        sink.put(b);
        Axes c = raw;
        orthonormalize_xyz(&c);
        sink.put(c);

        // Declarators initialize in order, so f is drawn before g.
        AxisFrame f = random_frame(n), g = random_frame(n), r;
        frame_to_local(&r, &f, &g);
        sink.put(r);
        frame_to_world(&r, &g, &f);
        sink.put(r);
        Axes d;
        axes_relative_ortho(&d, &f, &raw);
        sink.put(d);
        axes_mul_ortho(&d, &raw, &f);
        sink.put(d);
        Vector about = n.vector(-1, 1);
        vnormalize(&about);
        double angle = n.next(-3.2, 3.2);
        // frame_rotate takes the cosine and sine rather than the angle. The angle range reaches
        // slightly past ±pi.
        frame_rotate(&f, &about, std::cos(angle), std::sin(angle));
        sink.put(f);

        Vector v;
        axes_to_rotation(&v, &a);
        sink.put(v);
        rotation_to_axes(&d, &v);
        sink.put(d);
        axis_to_angles(&v, &a);
        sink.put(v);
        Vector angles = n.vector(-180, 180);
        angles_to_axis(&d, &angles);
        sink.put(d);
        double t = n.next(0, 1);
        // t is in [0, 1) and is reused below for the slerp and the frame blend.
        axes_interpolate(&d, &a, &g.axes, t);
        sink.put(d);
        // Near half turns the blend's direction depends on the last bits.
        AxisFrame turned{{0, 0, 0}, a};
        // The angle lies in (pi - 0.01, pi]: a turn about a's own Z, just short of a half turn.
        double near_half = std::numbers::pi - n.next(0, 0.01);
        frame_rotate(&turned, &a.Z, std::cos(near_half), std::sin(near_half));
        axes_interpolate(&d, &a, &turned.axes, 0.5);
        sink.put(d);
        // The raw axes are neither unit length nor perpendicular, which exercises slerp on
        // arbitrary vectors.
        vector_slerp(&v, &raw.X, &raw.Y, t);
        sink.put(v);
        AxisFrame blended;
        frame_lerp(&blended, &f, &g, t);
        sink.put(blended);
    }
}

void pane_table(std::vector<uint32_t>* out)
{
    Sink sink{out};
    Numbers n;
    n.state = 777;
    for (int i = 0; i < 400; ++i) {
        PaneViewSetup view;
        view.centre = n.vector(-100, 100);
        view.viewScale = n.next(0.05, 20);
        view.verticalViewScale = n.next(0.05, 20);
        view.viewDistance = n.next(10, 1000);
        view.zoomRatio = n.next(0.2, 5);
        view.camera = random_frame(n);
        PaneProjection proj;
        // The kind cycles 0 to 3 across the 400 views, so each kind gets 100.
        proj.kind = i % 4;
        proj.view = &view;
        int32_t left = int32_t(n.next(0, 50)), top = int32_t(n.next(0, 50));
        // The width is in [1, 640) and the height in [1, 480) after truncation, so the rectangle
        // is never empty.
        Rect rect{left, top, left + int32_t(n.next(1, 640)), top + int32_t(n.next(1, 480))};
        SetupProjection(proj, rect);
        sink.put(proj.windowWidth);
        sink.put(proj.windowHeight);
        sink.put(proj.xAcross);
        sink.put(proj.yAcross);
        sink.put(proj.yUp);
        sink.put(proj.zUp);
        sink.put(proj.perspX);
        sink.put(proj.perspY);

        // Points around the window, some exactly on its starts.
        double reach = std::max(proj.windowWidth, proj.windowHeight) * 0.75 + 1;
        // Zeroed: an orthographic pane sets only the world point and the stale
        // mark, and the rest is put in the table too.
        CachePoint points[25]{};
        for (int k = 0; k < 25; ++k) {
            Vector w = n.vector(-reach, reach);
            vadd(&w, &w, &view.centre);
            // k = 0, 10 and 20 sit at (xAcross, yAcross, zUp); k = 5 and 15 use yUp instead.
            if (k % 5 == 0) {
                w.x = proj.xAcross;
                w.y = k % 10 ? proj.yUp : proj.yAcross;
                w.z = proj.zUp;
            }
            if (proj.kind == PANE_PERSPECTIVE) {
                Vector ahead;
                vscale(&ahead, n.next(-0.5 * view.viewDistance, 2 * view.viewDistance),
                       &view.camera.axes.Y);
                // This replaces w: the point lies between half a view distance behind the camera
                // and two ahead along its Y, then a side offset is added.
                vadd(&w, &view.camera.origin, &ahead);
                Vector side = n.vector(-reach, reach);
                vadd(&w, &w, &side);
            }
            cache_point_set(&points[k], &w);
        }
        for (int k = 0; k < 25; ++k) {
            // Preset to -1, so a projection that leaves p untouched still writes a fixed value.
            PanePoint p{-1, -1};
            sink.put(int32_t(OutCode(proj, &points[k])));
            sink.put(int32_t(ProjectPoint(proj, &points[k], &p)));
            sink.put(p.x);
            sink.put(p.y);
            sink.put(points[k]);
        }
        // 24 segments, each joining consecutive points.
        for (int k = 0; k + 1 < 25; ++k) {
            PanePoint a{-1, -1}, b{-1, -1};
            sink.put(int32_t(ClipLine(proj, &points[k], &points[k + 1], &a, &b)));
            sink.put(a.x);
            sink.put(a.y);
            sink.put(b.x);
            sink.put(b.y);
        }
        if (proj.kind == PANE_PERSPECTIVE) {
            // Eight triangles, from k = 0 to 21 in steps of 3. Only the first three flags are set;
            // the rest start at zero.
            for (int k = 0; k + 2 < 25; k += 3) {
                FaceVertex v[PCLIP_MAX_VERTICES];
                int16_t flags[PCLIP_MAX_VERTICES] = {1, 2, 4};
                double area = 0;
                int count =
                    pclipface(proj, &points[k], &points[k + 1], &points[k + 2], v, &area, flags);
                sink.put(int32_t(count));
                sink.put(area);
                // Only the count vertices the clipper returned are written.
                for (int j = 0; j < count; ++j) {
                    sink.put(v[j].x);
                    sink.put(v[j].y);
                    sink.put(v[j].depth);
                    sink.put(int32_t(flags[j]));
                }
            }
        }
        for (int k = 0; k < 5; ++k) {
            CachePoint rec{};
            Vector world;
            // Truncation keeps x in [left, right) and y in [top, bottom).
            int x = rect.left + int32_t(n.next(0, rect.right - rect.left));
            int y = rect.top + int32_t(n.next(0, rect.bottom - rect.top));
            // k & 1 alternates the last argument between 0 and 1 across the five points.
            sink.put(ScreenToWorld(proj, &world, &rec, x, y, k & 1));
            sink.put(world);
        }
        double scale;
        float factor;
        ComputeDepthScale(proj, n.next(0.5, 10), n.next(20, 2000), &scale, &factor);
        sink.put(scale);
        sink.put(factor);
    }
    // The clip reports are appended last, so both builds must also agree on how many they hit.
    sink.put(int32_t(reported));
}

} // namespace FLOAT_DRIVER_BUILD
