#include "geometry/mesh/image_trace.h"

#include <cmath>
#include <cstdlib>
#include <new>

namespace {

// Directions of travel along pixel sides, on the picture (y grows down).
enum Dir { RIGHT = 0, DOWN = 1, LEFT = 2, UP = 3 };
constexpr int DX[4] = {1, 0, -1, 0};
constexpr int DY[4] = {0, 1, 0, -1};
// The side of a pixel that is travelled in each direction with the pixel on
// the left: bottom going right, left side going down, top going left, right
// side going up. The bit of that side in the visited marks is 1 << dir.
constexpr int LEFT_OF[4] = {UP, RIGHT, DOWN, LEFT}; // the left-hand direction

// The pixel that lies in the quadrant (sx, sy) of the corner (cx, cy).
inline void quadrant_pixel(int cx, int cy, int sx, int sy, int* px, int* py)
{
    *px = sx > 0 ? cx : cx - 1;
    *py = sy > 0 ? cy : cy - 1;
}

// The opaque pixel on the left of the side that leaves corner (cx, cy) in
// direction d.
inline void pixel_left_of(int cx, int cy, int d, int* px, int* py)
{
    const int l = LEFT_OF[d];
    quadrant_pixel(cx, cy, DX[d] + DX[l], DY[d] + DY[l], px, py);
}

// The start corner of pixel (px, py)'s side travelled in direction d.
inline void side_start(int px, int py, int d, int* cx, int* cy)
{
    switch (d) {
    case RIGHT: // bottom side, left to right
        *cx = px, *cy = py + 1;
        break;
    case DOWN: // left side, top to bottom
        *cx = px, *cy = py;
        break;
    case LEFT: // top side, right to left
        *cx = px + 1, *cy = py;
        break;
    default: // right side, bottom to top
        *cx = px + 1, *cy = py + 1;
        break;
    }
}

// The pixel across the side of (px, py) travelled in direction d.
inline void across(int px, int py, int d, int* qx, int* qy)
{
    const int l = LEFT_OF[d];
    // The pixel is on the left of the side; across it is to the right.
    *qx = px - DX[l];
    *qy = py - DY[l];
}

// Connected regions of the mask with a border of transparent pixels around
// it: opaque pixels join their four side neighbours, transparent ones their
// eight neighbours, so that the boundary between two regions is one loop.
// Component 0 is the transparent region that holds the border.
struct Components {
    int width = 0; // of the bordered grid
    std::vector<int32_t> label;
    int count = 0;
    int at(int x, int y) const { return label[size_t(y + 1) * width + (x + 1)]; }
};

void label_components(const ImageMask& mask, Components* c)
{
    const int w = mask.width + 2, h = mask.height + 2;
    c->width = w;
    c->label.assign(size_t(w) * h, -1);
    std::vector<int32_t> queue;
    auto opaque = [&](int gx, int gy) { return mask.opaque(gx - 1, gy - 1); };
    for (int sy = 0; sy < h; ++sy) {
        for (int sx = 0; sx < w; ++sx) {
            if (c->label[size_t(sy) * w + sx] >= 0)
                continue;
            const int id = c->count++;
            const bool kind = opaque(sx, sy);
            queue.clear();
            queue.push_back(sy * w + sx);
            c->label[size_t(sy) * w + sx] = id;
            for (size_t q = 0; q < queue.size(); ++q) {
                const int gx = queue[q] % w, gy = queue[q] / w;
                for (int ny = gy - 1; ny <= gy + 1; ++ny) {
                    for (int nx = gx - 1; nx <= gx + 1; ++nx) {
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                            continue;
                        if (kind && nx != gx && ny != gy)
                            continue; // opaque regions join by sides only
                        const size_t i = size_t(ny) * w + nx;
                        if (c->label[i] >= 0 || opaque(nx, ny) != kind)
                            continue;
                        c->label[i] = id;
                        queue.push_back(int32_t(i));
                    }
                }
            }
        }
    }
}

// Walks one boundary from an untravelled side, marking the sides it
// travels, and records a point at every corner where it turns.
void walk_boundary(const ImageMask& mask, std::vector<uint8_t>& visited, int px, int py, int d,
                   std::vector<ContourPoint>* points)
{
    const int startX = px, startY = py, startD = d;
    int cx, cy;
    side_start(px, py, d, &cx, &cy);
    for (;;) {
        visited[size_t(py) * mask.width + px] |= uint8_t(1 << d);
        cx += DX[d];
        cy += DY[d];
        // The two pixels ahead: keep the opaque side on the left, turning
        // left around a pixel whose corner this is (so that pixels touching
        // only at a corner stay apart), right into an opaque pixel ahead.
        const int l = LEFT_OF[d];
        int lx, ly, rx, ry;
        quadrant_pixel(cx, cy, DX[d] + DX[l], DY[d] + DY[l], &lx, &ly);
        quadrant_pixel(cx, cy, DX[d] - DX[l], DY[d] - DY[l], &rx, &ry);
        int next;
        if (!mask.opaque(lx, ly))
            next = l;
        else if (!mask.opaque(rx, ry))
            next = d;
        else
            next = (d + 1) % 4;
        if (next != d)
            points->push_back(ContourPoint{2 * cx, 2 * cy, -1});
        pixel_left_of(cx, cy, next, &px, &py);
        d = next;
        if (px == startX && py == startY && d == startD)
            return;
    }
}

bool one_pixel_step(const ContourPoint& a, const ContourPoint& b)
{
    if (a.twin >= 0 || b.twin >= 0)
        return false;
    return (a.y == b.y && std::abs(a.x - b.x) == 2) || (a.x == b.x && std::abs(a.y - b.y) == 2);
}

// Whether every point strictly between a and b stays within the chord's
// reach: it projects onto the chord and lies no further than about two
// thirds of a pixel from it.
bool chord_holds(const std::vector<ContourPoint>& p, size_t a, size_t b)
{
    const int64_t dx = p[b].x - p[a].x, dy = p[b].y - p[a].y;
    const int64_t length2 = dx * dx + dy * dy;
    const int64_t reach = int64_t((std::sqrt(double(length2)) + 0.5) * 1.333);
    for (size_t i = a + 1; i < b; ++i) {
        const int64_t qx = p[i].x - p[a].x, qy = p[i].y - p[a].y;
        const int64_t along = qx * dx + qy * dy;
        if (along < 0 || along > length2)
            return false;
        if (std::llabs(qx * dy - qy * dx) > reach)
            return false;
    }
    return true;
}

} // namespace

void merge_pixel_steps(std::vector<ContourPoint>* points)
{
    std::vector<ContourPoint>& p = *points;
    const size_t n = p.size();
    std::vector<ContourPoint> out;
    out.reserve(n);
    size_t count = n;
    size_t i = 0;
    while (i < n) {
        if (count < 4) {
            out.insert(out.end(), p.begin() + long(i), p.end());
            break;
        }
        if (i + 1 < n) {
            if (one_pixel_step(p[i], p[i + 1])) {
                out.push_back(
                    ContourPoint{(p[i].x + p[i + 1].x) / 2, (p[i].y + p[i + 1].y) / 2, -1});
                i += 2;
                --count;
            } else {
                out.push_back(p[i]);
                ++i;
            }
            continue;
        }
        // The last point with the first, once: this ends the walk.
        ContourPoint last = p[i];
        if (!out.empty() && one_pixel_step(last, out.front())) {
            last = ContourPoint{(last.x + out.front().x) / 2, (last.y + out.front().y) / 2, -1};
            out.erase(out.begin());
        }
        out.push_back(last);
        ++i;
    }
    p.swap(out);
}

void reduce_to_chords(std::vector<ContourPoint>* points)
{
    std::vector<ContourPoint>& p = *points;
    const size_t n = p.size();
    if (n < 4)
        return;
    // The points kept are marked first, then the loop is closed up in place.
    std::vector<uint8_t> keep(n, 0);
    keep[0] = 1;
    size_t a = 0;
    while (a + 2 < n) {
        if (p[a + 1].twin >= 0) {
            keep[++a] = 1;
            continue;
        }
        size_t good = 0;
        for (size_t b = a + 2; b < n && p[b].twin < 0; ++b) {
            if (!chord_holds(p, a, b))
                break;
            good = b;
        }
        a = good ? good : a + 1;
        keep[a] = 1;
    }
    for (size_t i = a + 1; i < n; ++i)
        keep[i] = 1;
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i)
        if (keep[i])
            p[kept++] = p[i];
    p.resize(kept);
}

bool trace_image_mask(const ImageMask& mask, std::vector<ContourLoop>* loops)
{
    loops->clear();
    if (mask.width <= 0 || mask.height <= 0)
        return true;
    try {
        std::vector<uint8_t> visited(size_t(mask.width) * mask.height, 0);
        // Each loop's first side: the opaque pixel on its left and the
        // transparent one across it, to find the regions it separates.
        struct FirstSide {
            int px, py, d;
        };
        std::vector<FirstSide> firsts;
        static constexpr int ORDER[4] = {LEFT, DOWN, RIGHT, UP}; // top, left, bottom, right
        for (int y = 0; y < mask.height; ++y) {
            for (int x = 0; x < mask.width; ++x) {
                if (!mask.opaque(x, y))
                    continue;
                for (int d : ORDER) {
                    int qx, qy;
                    across(x, y, d, &qx, &qy);
                    if (mask.opaque(qx, qy) || (visited[size_t(y) * mask.width + x] & (1 << d)))
                        continue;
                    ContourLoop loop;
                    walk_boundary(mask, visited, x, y, d, &loop.points);
                    merge_pixel_steps(&loop.points);
                    reduce_to_chords(&loop.points);
                    loops->push_back(std::move(loop));
                    firsts.push_back(FirstSide{x, y, d});
                }
            }
        }
        if (loops->empty())
            return true;

        // Nesting: the regions form a tree under the border region; a loop
        // is the outer boundary of the deeper of the two regions it
        // separates, and its parent is the outer boundary of the other one.
        Components c;
        label_components(mask, &c);
        std::vector<std::vector<int>> loopsOf(size_t(c.count));
        std::vector<int> inner(loops->size()), outer(loops->size());
        for (size_t i = 0; i < firsts.size(); ++i) {
            int qx, qy;
            across(firsts[i].px, firsts[i].py, firsts[i].d, &qx, &qy);
            inner[i] = c.at(firsts[i].px, firsts[i].py);
            outer[i] = c.at(qx, qy);
            loopsOf[size_t(inner[i])].push_back(int(i));
            loopsOf[size_t(outer[i])].push_back(int(i));
        }
        std::vector<int> depth(size_t(c.count), -1), boundary(size_t(c.count), -1);
        std::vector<int> queue{c.at(-1, -1)};
        depth[size_t(queue[0])] = 0;
        for (size_t q = 0; q < queue.size(); ++q) {
            const int comp = queue[q];
            for (int l : loopsOf[size_t(comp)]) {
                const int other = inner[size_t(l)] == comp ? outer[size_t(l)] : inner[size_t(l)];
                if (depth[size_t(other)] >= 0)
                    continue;
                depth[size_t(other)] = depth[size_t(comp)] + 1;
                boundary[size_t(other)] = l;
                queue.push_back(other);
            }
        }
        for (size_t i = 0; i < loops->size(); ++i) {
            ContourLoop& loop = (*loops)[i];
            const int a = inner[i], b = outer[i];
            const int deeper = depth[size_t(a)] > depth[size_t(b)] ? a : b;
            const int shallower = deeper == a ? b : a;
            loop.depth = depth[size_t(deeper)];
            loop.parent = boundary[size_t(shallower)];
            if (loop.parent >= 0)
                (*loops)[size_t(loop.parent)].children.push_back(int(i));
        }
    } catch (const std::bad_alloc&) {
        loops->clear();
        return false;
    }
    return true;
}
