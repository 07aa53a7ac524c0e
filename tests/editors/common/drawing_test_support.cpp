/*
 * Builds windowless panes for drawing tests and checks what they drew. TestPanes makes four
 * canvases, one per projection kind, that all point at one shared view setup, and Attach hands
 * that view, the colours and the panes to a CWireDrawing. make_test_cube and glyph_object build
 * objects to draw. compare_with_golden lays every row's pane buffers side by side in one image,
 * maps the buffer bytes through a colour table and compares the result pixel by pixel with a
 * stored picture. count_pixels counts the pixels of one pane that carry given bits.
 */
#include "tests/editors/common/drawing_test_support.h"

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

// Frame at eye whose Y axis points at target, X is forward crossed with world Z (the right) and Z
// is right crossed with forward, all normalised, so the three axes are orthogonal unit vectors;
// target must not lie straight above or below eye, or forward is parallel to world Z and right has
// no direction.
AxisFrame look_at(Vector eye, Vector target)
{
    AxisFrame f{};
    f.origin = eye;
    Vector forward, up{0, 0, 1}, right, upright;
    vsub(&forward, &target, &eye);
    vnormalize(&forward);
    vcross(&right, &forward, &up);
    vnormalize(&right);
    vcross(&upright, &right, &forward);
    f.axes.X = right;
    f.axes.Y = forward;
    f.axes.Z = upright;
    return f;
}

} // namespace

// Every pane keeps a pointer to this object's view, so changing the view or camera affects all
// four; the single pane is left empty.
TestPanes::TestPanes(int w, int h) : width(w), height(h)
{
    view.viewScale = 1.0;
    view.verticalViewScale = 1.0;
    view.zoomRatio = 1.0;
    view.viewDistance = double(w); // 90 degrees across
    view.camera = look_at(Vector{60, -200, 80}, Vector{0, 0, 0});
    edit_colors_init(&colors);
    for (int kind = 0; kind < 4; ++kind) {
        auto pane = std::make_unique<CPaneCanvas>();
        pane->proj.kind = kind;
        pane->proj.view = &view;
        pane->SetClientRect(Rect{0, 0, w, h});
        pane->RebuildBuffers(w, h, nullptr, nullptr);
        pane->SetupProjection();
        // panes[0] is already stored here, since the loop fills index 0 first; panes 1 to 3 take
        // their drawing state from its buffer, so it must live as long as they do.
        if (kind > 0)
            pane->buffer.stateOwner = &panes[0]->buffer;
        panes[kind] = std::move(pane);
    }
}

// Indices 0 to 3 are the quad panes and 4 is the single pane, null unless a test fills it; any
// other index gives null.
CPaneCanvas* TestPanes::Pane(int index)
{
    if (index >= 0 && index < 4)
        return panes[index].get();
    return index == 4 ? single.get() : nullptr;
}

// The drawing keeps raw pointers into this object, so it must outlive the drawing's use of them.
void TestPanes::Attach(CWireDrawing& drawing)
{
    drawing.panes = this;
    drawing.view = &view;
    drawing.colors = &colors;
    drawing.layout = LAYOUT_QUAD_PANES;
}

Object* glyph_object(uint16_t type, Vector at, float size)
{
    // The display cache is allocated before it is filled, and the object is marked for every view.
    Object* o = new_object();
    o->type = type;
    o->flags = MARK_ALL_VIEWS;
    o->frame.origin = at;
    o->frame.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    o->size = Vector{size, size, size};
    alloc_object_cache(o);
    update_object_cache(o, nullptr);
    return o;
}

Object* make_test_cube(float half)
{
    // Counts are points, edges and faces; on a failed allocation the caller gets null.
    Object* cube = new_object_geometry(8, 18, 12);
    if (!cube)
        return nullptr;
    // Turned 30 degrees about z and 20 about x.
    const double a = 30 * M_PI / 180, b = 20 * M_PI / 180;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of the index choose the corner: bit 2 is x, bit 1 y, bit 0 z, so i =
        // 5 (binary 101) is (+half, -half, +half); the corner is then turned about z by a and the
        // result about x by b.
        double x = (i & 4) ? half : -half, y = (i & 2) ? half : -half, z = (i & 1) ? half : -half;
        double x1 = x * std::cos(a) - y * std::sin(a), y1 = x * std::sin(a) + y * std::cos(a);
        double y2 = y1 * std::cos(b) - z * std::sin(b), z2 = y1 * std::sin(b) + z * std::cos(b);
        vset(&cube->points[i], x1, y2, z2);
    }
    // Rows 0 to 3 join corners differing in x, 4 to 7 in y, 8 to 11 in z; rows 12 to 17 are one
    // diagonal per side, in the order -z, +z, -y, +y, -x, +x.
    const uint16_t edges[18][2] = {{0, 4}, {1, 5}, {2, 6}, {3, 7}, {0, 2}, {1, 3},
                                   {4, 6}, {5, 7}, {0, 1}, {2, 3}, {4, 5}, {6, 7},
                                   {0, 6}, {1, 7}, {0, 5}, {2, 7}, {0, 3}, {4, 7}};
    for (int i = 0; i < 18; ++i) {
        cube->edges[i].p[0] = edges[i][0];
        cube->edges[i].p[1] = edges[i][1];
    }
    // Two triangles per side: box edges and the side's diagonal.
    const uint16_t faces[12][3] = {{0, 6, 12},  {4, 2, 12}, {1, 7, 13}, {5, 3, 13},
                                   {0, 10, 14}, {8, 1, 14}, {4, 9, 15}, {2, 11, 15},
                                   {4, 5, 16},  {8, 9, 16}, {6, 7, 17}, {10, 11, 17}};
    for (int i = 0; i < 12; ++i)
        for (int k = 0; k < 3; ++k)
            cube->faces[i].e[k] = faces[i][k];
    cube->frame.origin = Vector{0, 0, 0};
    cube->frame.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    cube->size = Vector{half * 1.2f, half * 1.2f, half * 1.2f};
    std::snprintf(cube->name, sizeof cube->name, "CUBE");
    update_object_cache(cube, nullptr);
    return cube;
}

namespace {

std::string golden_path(const std::string& name)
{
    // With the variable unset the path is relative to the working directory, e.g. "cube.png" gives
    // tests/data/editors/cube.png.
    const char* dir = std::getenv("SOLVANE_TEST_DATA");
    return std::string(dir ? dir : "tests/data") + "/editors/" + name;
}

} // namespace

std::string compare_with_golden(const std::vector<const TestPanes*>& rows,
                                const std::vector<const EditorColors*>& colors,
                                const std::string& name)
{
    // An empty list is reported as a failure, not a match.
    if (rows.empty())
        return "nothing to compare";
    // Every row is taken to have row 0's size, and colors needs at least one entry per row.
    const int w = rows[0]->width, h = rows[0]->height, gap = 2;
    // Four panes across with 2-pixel gaps, one row per TestPanes; for w = 100, h = 80 and two rows
    // the image is 406 x 162, and the white fill shows in the gaps.
    QImage actual(4 * w + 3 * gap, int(rows.size()) * (h + gap) - gap, QImage::Format_RGB32);
    actual.fill(qRgb(255, 255, 255));
    for (size_t r = 0; r < rows.size(); ++r) {
        // Built per row, so each row can be drawn in its own colours.
        RgbQuad table[256];
        build_color_lookup(*colors[r], table);
        for (int kind = 0; kind < 4; ++kind) {
            const CDisplayBuffer& b = rows[r]->panes[kind]->buffer;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Rows are Stride() bytes apart, which can be more than the width; each byte
                    // is an index into the 256-entry table.
                    const RgbQuad& c = table[b.pixels[y * b.Stride() + x]];
                    actual.setPixel(kind * (w + gap) + x, int(r) * (h + gap) + y,
                                    qRgb(c.red, c.green, c.blue));
                }
        }
    }
    std::string expectedPath = golden_path(name);
    // Any value of the variable turns the call into a rewrite of the stored picture and reports a
    // match without comparing.
    if (std::getenv("SOLVANE_UPDATE_GOLDEN")) {
        actual.save(QString::fromStdString(expectedPath));
        return {};
    }
    // A file that cannot be loaded gives a null image.
    QImage expected(QString::fromStdString(expectedPath));
    std::string why;
    if (expected.isNull()) {
        why = "missing " + expectedPath;
    } else {
        // Converted so pixel values compare in the same format as the actual image.
        expected = expected.convertToFormat(QImage::Format_RGB32);
        if (expected.size() != actual.size()) {
            why = "size differs from " + expectedPath;
        } else {
            int differing = 0;
            for (int y = 0; y < actual.height(); ++y)
                for (int x = 0; x < actual.width(); ++x)
                    differing += expected.pixel(x, y) != actual.pixel(x, y);
            if (differing)
                why = std::to_string(differing) + " pixels differ from " + expectedPath;
        }
    }
    // On every failure the actual picture goes to the working directory under the same name.
    if (!why.empty()) {
        std::string actualPath = (std::filesystem::current_path() / name).string();
        actual.save(QString::fromStdString(actualPath));
        why += "; the actual picture is " + actualPath;
    }
    return why;
}

// A pixel counts once if it has any of the bits; bits of 0 counts nothing.
int count_pixels(const CPaneCanvas& pane, uint8_t bits)
{
    const CDisplayBuffer& b = pane.buffer;
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            n += (b.pixels[y * b.Stride() + x] & bits) != 0;
    return n;
}
