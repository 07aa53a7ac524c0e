#include "geometry/mesh/convert_image.h"

#include "core/kernel/message_sink.h"
#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "display/offscreen_bitmap.h"
#include "geometry/mesh/face_loop.h"
#include "geometry/mesh/unify.h"

#include <cstring>
#include <new>

namespace {

bool ask_show_results()
{
    MessageRequest request;
    request.text = "FaceLoop() error: show results ?";
    request.buttons = MESSAGE_YES_NO;
    request.icon = ICON_QUESTION;
    return show_message(request) == ANSWER_YES;
}

// The most points, edges or faces an object made here may have.
constexpr size_t OBJECT_LIMIT = 32766;

// The element whose count passes the object's limit, or null.
const char* over_limit(const TraceMesh& m)
{
    if (m.points.size() > OBJECT_LIMIT)
        return "Too many points in object";
    if (m.edges.size() > OBJECT_LIMIT)
        return "Too many edges in object";
    if (m.faces.size() > OBJECT_LIMIT)
        return "Too many faces in object";
    return nullptr;
}

// The object of the traced mesh: a pixel corner (c, r) of a w x h picture
// lands at (c - w/2, 0, h/2 - r).
Object* build_object(const TraceMesh& m, int width, int height)
{
    Object* o = new_object_geometry(int(m.points.size()), int(m.edges.size()), int(m.faces.size()));
    if (!o)
        return nullptr;
    std::strncpy(o->name, "IMAGE", NAME_SIZE - 1);
    for (size_t i = 0; i < m.points.size(); ++i) {
        o->points[i] = Vector{float((m.points[i].x - width) * 0.5), 0.0f,
                              float((height - m.points[i].y) * 0.5)};
        o->point_marks[i] = MARK_ALL_VIEWS;
    }
    for (size_t i = 0; i < m.edges.size(); ++i) {
        o->edges[i] = Edge{{uint16_t(m.edges[i][0]), uint16_t(m.edges[i][1])}};
        o->edge_marks[i] = MARK_ALL_VIEWS;
    }
    for (size_t i = 0; i < m.faces.size(); ++i) {
        o->faces[i] =
            Face{{uint16_t(m.faces[i][0]), uint16_t(m.faces[i][1]), uint16_t(m.faces[i][2])}};
    }
    o->size = Vector{float(width) / 2, 1.0f, float(height) / 2};
    return o;
}

// Fills every outline; false when the user abandoned the conversion.
bool fill_outlines(const std::vector<ContourLoop>& loops, TraceMesh* mesh,
                   const ShowResultsQuestion& ask)
{
    std::vector<char> done(loops.size(), 0);
    for (size_t i = 0; i < loops.size(); ++i) {
        if (done[i] || loops[i].parent >= 0)
            continue;
        std::string why;
        if (face_loop(loops, int(i), mesh, &done, &why))
            continue;
        error_message(why.c_str());
        if (!(ask ? ask() : ask_show_results()))
            return false;
        // The rest keep their outlines, unfilled.
        for (size_t k = 0; k < loops.size(); ++k)
            if (!done[k])
                add_edge_loop(mesh, loops[k].points);
        return true;
    }
    return true;
}

} // namespace

bool image_mask_of(const COffscreenBitmap& bitmap, ImageMask* mask)
{
    const int bits = bitmap.BitCount();
    if (!bitmap.bits || (bits != 8 && bits != 24 && bits != 32))
        return false;
    const int w = bitmap.Width(), h = bitmap.Height() < 0 ? -bitmap.Height() : bitmap.Height();
    try {
        mask->width = w;
        mask->height = h;
        mask->cells.assign(size_t(w) * size_t(h), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int bytes = bits / 8;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = bitmap.Row(y);
        uint8_t* out = &mask->cells[size_t(y) * w];
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = row + size_t(x) * bytes;
            out[x] = bits == 8 ? (p[0] != 0) : (p[0] == 0 && p[1] == 0 && p[2] == 0);
        }
    }
    return true;
}

Object* convert_image_mask(const ImageMask& mask, bool addFaces, const ShowResultsQuestion& ask)
{
    std::vector<ContourLoop> loops;
    if (!trace_image_mask(mask, &loops)) {
        error_no_memory();
        return nullptr;
    }
    if (loops.empty()) {
        error_message("Blank image - no object created");
        return nullptr;
    }
    // Filling only adds points to the outlines' own, so outlines that already
    // pass the object's limit are refused before the long work of filling.
    size_t outlinePoints = 0;
    for (const ContourLoop& loop : loops)
        outlinePoints += loop.points.size();
    if (addFaces && outlinePoints > OBJECT_LIMIT) {
        error_message("Too many points in object");
        return nullptr;
    }
    TraceMesh mesh;
    try {
        if (!addFaces) {
            for (const ContourLoop& loop : loops) {
                add_edge_loop(&mesh, loop.points);
                if (mesh.points.size() > OBJECT_LIMIT)
                    break;
            }
        } else if (!fill_outlines(loops, &mesh, ask)) {
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        error_no_memory();
        return nullptr;
    }
    if (const char* why = over_limit(mesh)) {
        error_message(why);
        return nullptr;
    }
    Object* object = build_object(mesh, mask.width, mask.height);
    if (!object || !unify_object(object, nullptr)) {
        free_object(object, nullptr);
        error_no_memory();
        return nullptr;
    }
    // Every point, edge and face visible in the four views, so that the
    // element modes show and pick them.
    for (int i = 0; i < object->point_count; ++i)
        object->point_marks[i] = MARK_ALL_VIEWS;
    for (int i = 0; i < object->edge_count; ++i)
        object->edge_marks[i] = MARK_ALL_VIEWS;
    for (int i = 0; i < object->face_count; ++i)
        object->face_marks[i] = MARK_ALL_VIEWS;
    return object;
}
