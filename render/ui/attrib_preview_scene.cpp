/*
 * Builds the scene that the attribute preview renders: a camera, one point light, a sample (a
 * plate, a sphere or a copy of the edited object) and an optional chequered backdrop, all turned
 * to the chosen view. When the size option is 1 or the shape is Object, every position and size is
 * scaled by the largest extent of the edited object's bounds. The sample receives the sheet's
 * values through the store callback before it joins the scene. The file also picks scanline or
 * trace mode for the preview and can build a small 10 by 10 environment image that is set as the
 * renderer's global brush. Any failure frees the objects already built and leaves the scene
 * without a camera.
 */
#include "render/ui/attrib_preview_scene.h"

#include "core/kernel/crt_rand.h"
#include "core/kernel/random_color.h"
#include "core/kernel/rotation.h"
#include "core/kernel/strings.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "core/model/object_cache.h"
#include "core/model/object_copy.h"
#include "core/model/scene.h"
#include "display/offscreen_bitmap.h"
#include "render/brushes/brush_image.h"
#include "render/driver/quick_render_scene.h"
#include "render/renderer/renderer.h"
#include "render/shading/light_fields.h"
#include "render/ui/attrib_values.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint16_t kCameraType = 0x800;
constexpr uint16_t kPointLight = 1;
constexpr float kCameraDistance = -402.7862f;
constexpr float kCameraWidth = 139.1869f;
constexpr float kCameraDepth = 467.9297f;

// The plate: a 90-unit square at the bottom, a 110-unit square 20 units up.
// clang-format off
const Vector kPlatePoints[8] = {
    {45, 0.001f, 45}, {-45, 0.001f, 45}, {-45, 0.001f, -45}, {45, 0.001f, -45},
    {55, 20.001f, 55}, {-55, 20.001f, 55}, {-55, 20.001f, -55}, {55, 20.001f, -55}};
// Each edge joins two of the eight plate points.
const uint16_t kPlateEdges[18][2] = {
    {0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {4, 5}, {5, 6}, {6, 7}, {7, 4},
    {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}, {0, 5}, {1, 6}, {2, 7}, {3, 4}};
// Each face names three edge indices into kPlateEdges, not points; for example {0, 1, 4} is edges
// 0-1, 1-2 and 0-2, which is the triangle of points 0, 1 and 2.
const uint16_t kPlateFaces[12][3] = {
    {0, 1, 4}, {2, 3, 4}, {0, 11, 14}, {5, 10, 14}, {6, 11, 15}, {1, 12, 15},
    {2, 13, 16}, {7, 12, 16}, {3, 10, 17}, {8, 13, 17}, {5, 8, 9}, {6, 7, 9}};

// The X, Y and Z axes of each view.
const Axes kViewAxes[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   // Front
    {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},  // Right
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // Top
    {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}, // Back
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},  // Left
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}}; // Bottom

// Which channel (0 red, 1 green, 2 blue) plays low, middle and high.
const int kRoles[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
// clang-format on

Vector scaled(const Vector& v, double s)
{
    return Vector{float(v.x * s), float(v.y * s), float(v.z * s)};
}

// Maps a point from the view's local axes to world coordinates.
Vector through(const AxisFrame& view, const Vector& p)
{
    Vector out;
    local_to_world(&out, &p, &view);
    return out;
}

void place(Object* object, const AxisFrame& local, const AxisFrame& view)
{
    frame_to_world(&object->frame, &local, &view);
}

// The edited object as the Object sample: no children, no maps, no soft
// shadows, its bounds' centre moved to the origin; its own axes, or the
// world's with align.
Object* object_sample(const Object* edited, const AttribBounds& b, bool align)
{
    // const is cast away only so the children list can be set aside for a moment; the edited
    // object is left as it was.
    Object* shallow = const_cast<Object*>(edited);
    List children = shallow->children;
    // The copy is made without the children: the list is set aside and put
    // back (its nodes still point at the original header, which is restored).
    list_new(&shallow->children);
    Object* copy = copy_object(edited);
    shallow->children = children;
    // If the copy fails, null is returned after the children list has already been put back.
    if (!copy)
        return nullptr;
    copy->parent = nullptr;
    const uint16_t shape = object_shape(copy);
    // Spheres and ground shapes lose their copied point geometry; other shapes keep theirs.
    if (shape == SHAPE_SPHERE || shape == SHAPE_GROUND)
        free_object_geometry(copy, nullptr);
    copy->lamp &= uint16_t(~LAMP_SOFT_SHADOWS);
    free_map_list(&copy->maps);
    const Vector centre{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, (b.min.z + b.max.z) / 2};
    const AxisFrame old = copy->frame;
    AxisFrame target;
    target.origin = Vector{0, 0, 0};
    target.axes = align ? identity_axes() : old.axes;
    // Each point is taken into the old frame's local coordinates, shifted by the bounds' centre
    // and placed through the new frame, whose origin is the world origin. For example, bounds from
    // 0 to 100 on X move a local X of 100 to 50.
    for (int i = 0; i < copy->point_count; ++i) {
        Vector local;
        world_to_local(&local, &old, &copy->points[i]);
        local = Vector{local.x - centre.x, local.y - centre.y, local.z - centre.z};
        local_to_world(&copy->points[i], &local, &target);
    }
    copy->frame = target;
    return copy;
}

} // namespace

int preview_render_mode(const PreviewOptions& o)
{
    // Scanline is used when Scan is chosen, or when Default is chosen with the Object shape; every
    // other case traces.
    if (o.choice == PREVIEW_SCAN || (o.choice == PREVIEW_DEFAULT && o.shape == PREVIEW_OBJECT))
        return PREVIEW_MODE_SCANLINE;
    return PREVIEW_MODE_TRACE;
}

AxisFrame preview_view_frame(int view)
{
    AxisFrame frame;
    frame.origin = Vector{0, 0, 0};
    // A view index outside 0 to 5 falls back to Front.
    frame.axes = kViewAxes[view >= 0 && view < 6 ? view : 0];
    return frame;
}

double preview_scale(const PreviewOptions& o, const AttribBounds& b)
{
    // No scaling unless the size option is 1 or the shape is Object. Otherwise the largest bounds
    // extent is scaled by 1/100, so an extent of 250 gives 2.5, and empty or degenerate bounds
    // give 1.
    if (o.size != 1 && o.shape != PREVIEW_OBJECT)
        return 1.0;
    const double extent =
        std::max({double(b.max.x) - b.min.x, double(b.max.y) - b.min.y, double(b.max.z) - b.min.z});
    return extent > 0.0 ? extent * 0.01 : 1.0;
}

Object* make_preview_plate()
{
    Object* plate = new_object_geometry(8, 18, 12);
    if (!plate)
        return nullptr;
    // The object cache is freed right after allocation, before the geometry is filled in.
    free_object_cache(plate);
    std::copy(std::begin(kPlatePoints), std::end(kPlatePoints), plate->points);
    for (int i = 0; i < 18; ++i)
        plate->edges[i] = Edge{{kPlateEdges[i][0], kPlateEdges[i][1]}};
    for (int i = 0; i < 12; ++i)
        plate->faces[i] = Face{{kPlateFaces[i][0], kPlateFaces[i][1], kPlateFaces[i][2]}};
    plate->size = Vector{50, 50, 50};
    return plate;
}

Object* make_preview_grid(float width, float height, int a, int b)
{
    // Counts for an a by b grid: (a+1)(b+1) points, a(b+1) horizontal edges, b(a+1) vertical
    // edges, ab diagonals and 2ab triangles. For 5 by 7 that gives 48 points, 117 edges and 70
    // faces. The counts are computed in long and checked against MAX_ELEMENTS before allocation.
    const long points = long(a + 1) * (b + 1);
    const long edges = long(a) * (b + 1) + long(b) * (a + 1) + long(a) * b;
    const long faces = 2L * a * b;
    if (a < 1 || b < 1 || points > MAX_ELEMENTS || edges > MAX_ELEMENTS || faces > MAX_ELEMENTS)
        return nullptr;
    Object* grid = new_object_geometry(int(points), int(edges), int(faces));
    if (!grid)
        return nullptr;
    free_object_cache(grid);
    int p = 0;
    // Points run row by row along Z and column by column along X, centred on the origin at Y = 0.
    for (int row = 0; row <= b; ++row)
        for (int c = 0; c <= a; ++c)
            grid->points[p++] =
                Vector{c * width / a - width / 2, 0.0f, row * height / b - height / 2};
    auto pt = [a](int c, int row) { return uint16_t(row * (a + 1) + c); };
    int e = 0, f = 0;
    for (int row = 0; row < b; ++row) {
        // Each row's edge block is a horizontal edges, then a vertical and diagonal pair per
        // column, then the last column's vertical, which makes 3a + 1 edges per row.
        const int horizontal = e;
        for (int c = 0; c < a; ++c)
            grid->edges[e++] = Edge{{pt(c, row), pt(c + 1, row)}};
        const int crossing = e; // per column: vertical, then diagonal
        for (int c = 0; c < a; ++c) {
            grid->edges[e++] = Edge{{pt(c, row), pt(c, row + 1)}};
            // The diagonal runs from the upper left point (c, row+1) to the lower right point
            // (c+1, row) and splits each cell into two triangles.
            grid->edges[e++] = Edge{{pt(c, row + 1), pt(c + 1, row)}};
        }
        grid->edges[e++] = Edge{{pt(a, row), pt(a, row + 1)}};
        // The next row's horizontal edges start right after this row's verticals.
        const int next = e;
        for (int c = 0; c < a; ++c) {
            const uint16_t vertical = uint16_t(crossing + 2 * c);
            const uint16_t diagonal = uint16_t(vertical + 1);
            const uint16_t right = uint16_t(crossing + 2 * (c + 1));
            // The lower triangle is the bottom horizontal, the left vertical and the diagonal. The
            // upper triangle is the diagonal, the top horizontal (edge next + c) and the right
            // vertical; for the last column that right vertical is the row's trailing edge.
            grid->faces[f++] = Face{{uint16_t(horizontal + c), vertical, diagonal}};
            grid->faces[f++] = Face{{diagonal, uint16_t(next + c), right}};
        }
    }
    // The top row's horizontals are added last, which puts them at the next index the final row's
    // faces already used.
    for (int c = 0; c < a; ++c)
        grid->edges[e++] = Edge{{pt(c, b), pt(c + 1, b)}};
    // X and Z sizes are set to half the grid's width and height, and the Y size is left unchanged.
    grid->size = Vector{width / 2, grid->size.y, height / 2};
    return grid;
}

int build_preview_scene(CScene& scene, const PreviewOptions& o, int width, int height,
                        const Object* edited, const AttribBounds& bounds, const PreviewStore& store)
{
    // Clears whatever the scene held, so each build starts from an empty object list and no
    // camera.
    free_object_list(&scene.objects, scene.hooks);
    scene.camera = nullptr;
    auto fail = [&scene]() {
        free_object_list(&scene.objects, scene.hooks);
        scene.camera = nullptr;
        return 0;
    };
    // Width and height are clamped to at least 1, which keeps the aspect divisions below from
    // dividing by zero.
    width = std::max(width, 1);
    height = std::max(height, 1);
    const bool scaling = o.size == 1 || o.shape == PREVIEW_OBJECT;
    const double s = scaling ? preview_scale(o, bounds) : 1.0;

    scene.width = scene.zone_width = uint32_t(width);
    scene.height = scene.zone_height = uint32_t(height);
    scene.aspect_x = scene.aspect_y = 1;
    scene.zone_x = scene.zone_y = 0;
    scene.mode = uint32_t(preview_render_mode(o));
    scene.settings16[0] = 1;
    scene.settings16[4] = o.shape == PREVIEW_OBJECT ? 4 : 1;
    scene.settings32[3] = 12;
    for (int i = 0; i < 3; ++i)
        scene.globals.horizon[i] = scene.globals.zenith[i] = scene.globals.nadir[i] = 0.6f;

    const AxisFrame view = preview_view_frame(o.view);

    // Camera
    Object* camera = new_named_object("CAMERA");
    if (!camera)
        return fail();
    camera->type = kCameraType;
    AxisFrame local = identity_frame();
    local.origin = Vector{0.0f, kCameraDistance, 0.0f};
    Vector size{kCameraWidth, kCameraDepth, kCameraWidth};
    // The longer side of the image widens the camera on that axis. For a 160 by 120 image, size.x
    // becomes 160 * 139.1869 / 120, about 185.58.
    if (height > width)
        size.z = float(double(height) * size.x / width);
    else if (width > height)
        size.x = float(double(width) * kCameraWidth / height);
    camera->lamp = QUICK_CAMERA_LAMP;
    camera->intensity = Vector{1.0f, 0.0f, 0.25f};
    if (scaling) {
        local.origin = scaled(local.origin, s);
        size = scaled(size, s);
    }
    camera->size = size;
    // Every object is set up in local coordinates and then placed through the view frame, so
    // choosing another view turns the whole scene.
    place(camera, local, view);
    list_add_tail(&scene.objects, &camera->node);
    scene.camera = camera;

    // Light
    Object* light = new_object();
    if (!light)
        return fail();
    local.origin = Vector{172.0f, kCameraDistance, 239.9999f};
    const Vector angles{-28.7213f, 0.0014f, 23.1227f};
    angles_to_axis(&local.axes, &angles);
    light->size = Vector{38.5458f, 478.4721f, 38.5458f};
    if (scaling) {
        local.origin = scaled(local.origin, s);
        light->size = scaled(light->size, s);
    }
    place(light, local, view);
    light->lamp = kPointLight;
    list_add_tail(&scene.objects, &light->node);

    // Sample
    Object* sample = nullptr;
    // The plate's points are scaled and then turned to the view one by one, since the plate does
    // not go through place().
    if (o.shape == PREVIEW_PLANE) {
        sample = make_preview_plate();
        if (sample) {
            for (int i = 0; i < sample->point_count; ++i)
                sample->points[i] = through(view, scaled(sample->points[i], s));
            sample->size = scaled(sample->size, s);
        }
    } else if (o.shape == PREVIEW_SPHERE || !edited) {
        sample = new_object();
        if (sample) {
            sample->type = SHAPE_SPHERE;
            sample->size = scaled(Vector{50, 50, 50}, s);
        }
    } else {
        sample = object_sample(edited, bounds, o.alignToWorld != 0);
    }
    if (!sample)
        return fail();
    // If the store callback refuses the sample, the sample is freed here, because it has not yet
    // joined the scene list that fail() frees.
    if (store && !store(sample, o.shape != PREVIEW_OBJECT)) {
        free_object(sample, nullptr);
        return fail();
    }
    set_quick_brush_frames(sample);
    list_add_tail(&scene.objects, &sample->node);

    // Backdrop
    if (o.backdrop) {
        const float widen = width > height ? float(width / height) : 1.0f;
        Object* backdrop = make_preview_grid(145.0f * widen, 203.0f * widen, 5, 7);
        if (!backdrop)
            return fail();
        // The generator is seeded with 0, so the backdrop's colours come out the same on every
        // build.
        CrtRand rand(0);
        for (int i = 0; i < backdrop->face_count; ++i) {
            uint8_t* rgb = backdrop->face_colors + 3 * i;
            // Even-numbered faces get a random colour and odd-numbered faces are black, which
            // colours one triangle of each cell.
            if (i % 2 == 0)
                random_color(rgb, rand);
            else
                rgb[0] = rgb[1] = rgb[2] = 0;
        }
        for (int i = 0; i < backdrop->point_count; ++i) {
            Vector p = backdrop->points[i];
            // The grid is moved to Y = 66 before scaling and turning to the view.
            p.y = 66.0f;
            backdrop->points[i] = through(view, scaled(p, s));
        }
        backdrop->properties[PROPERTY_BRIGHTNESS] = 255;
        list_add_tail(&scene.objects, &backdrop->node);
    }
    return 1;
}

int make_preview_environment(COffscreenBitmap& image)
{
    // Builds a 10 by 10, 24-bit image; the generator seeded with 0 makes the image the same every
    // time.
    if (!image.Create(10, 10, 24))
        return 0;
    CrtRand rand(0);
    for (int i = 0; i < 100; ++i) {
        const int* role = kRoles[rand.next() % 6];
        int low = rand.next() >> 7;
        int middle = rand.next() >> 7;
        int high = rand.next() >> 7;
        // After the swap low is at most high, and then low is raised to at least half of high.
        if (low > high)
            std::swap(low, high);
        if (low < (high >> 1))
            low = high >> 1;
        // Maps middle from 0 to 255 into the range low to high.
        middle = int(middle / 255.0 * (high - low) + low);
        int rgb[3];
        rgb[role[0]] = low;
        rgb[role[1]] = middle;
        rgb[role[2]] = high;
        for (int& c : rgb) {
            // The first 50 pixels blend toward white, from fully white at i = 0 to the pure colour
            // at i = 50. The last 50 fade toward black; for example i = 99 keeps 2 percent of the
            // colour.
            if (i < 50) {
                const double t = 0.02 * i;
                c = int(c * t + (1.0 - t) * 255.0);
            } else {
                const double t = 0.02 * (100 - i);
                c = int(c * t);
            }
        }
        // The top row first; pixels are stored blue, green, red.
        uint8_t* px = image.Row(i / 10) + 3 * (i % 10);
        px[0] = uint8_t(rgb[2]);
        px[1] = uint8_t(rgb[1]);
        px[2] = uint8_t(rgb[0]);
    }
    return 1;
}

void add_preview_environment(CRenderer& renderer)
{
    auto* brush = new (std::nothrow) BrushImage;
    if (!brush)
        return;
    brush->image = new (std::nothrow) COffscreenBitmap;
    // If the image cannot be allocated or built, the brush is deleted and the renderer keeps no
    // global brush.
    if (!brush->image || !make_preview_environment(*brush->image)) {
        delete brush;
        return;
    }
    // The brush becomes the renderer's global brush and is also added to the renderer's list of
    // brush images.
    renderer.globalBrush = brush;
    list_add_tail(&renderer.brushImages, &brush->node);
}
