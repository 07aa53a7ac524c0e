/*
 * Checks a deform tool by its name and point count, then moves other objects' points through the
 * Bezier volume its points span. check_deform_tool must pass first and fill counts.
 * alloc_deform_tool_scratch provides the two buffers that bezier_volume_point alternates between.
 * apply_deform_tool maps each point into the tool's frame, keeps only the points inside its box
 * and replaces each with the volume's value, and deform_with_tool does this for the shaping
 * targets. The scratch is freed with the same tool, since both sizes come from its point count.
 */
#include "geometry/mesh/deform_tool.h"

#include "core/kernel/memory.h"
#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "geometry/mesh/shaping_targets.h"

#include <cstdio>
#include <cstring>

int check_deform_tool(const Object* tool, int counts[3])
{
    const std::size_t prefix = std::strlen(DEFORM_TOOL_PREFIX);
    if (!tool || std::strncmp(tool->name, DEFORM_TOOL_PREFIX, prefix) != 0)
        return DTOOL_NOT_A_TOOL;
    // The zeroed buffer is one longer than NAME_SIZE, so sscanf always reads a terminated string,
    // even when the name fills its whole field.
    char name[NAME_SIZE + 1] = {};
    std::memcpy(name, tool->name, NAME_SIZE);
    int n[3] = {0, 0, 0};
    // Fewer than three numbers after the prefix, as in DTOOL_3_3, fails.
    if (std::sscanf(name + prefix, "%d_%d_%d", &n[0], &n[1], &n[2]) < 3)
        return DTOOL_BAD_COUNTS;
    for (int i = 0; i < 3; ++i) {
        // A count that is 0 (or below it, or beyond any point count) spans no
        // volume.
        if (n[i] <= 0 || n[i] >= MAX_ELEMENTS)
            return DTOOL_BAD_COUNTS;
        counts[i] = n[i];
    }
    // Counts are sections, so each axis has one more point than its count. DTOOL_2_3_1 needs 3 * 4
    // * 2 = 24 points. The product is taken in long long.
    long long points = 1LL * (n[0] + 1) * (n[1] + 1) * (n[2] + 1);
    if (!tool->points || points != tool->point_count)
        return DTOOL_WRONG_POINTS;
    return DTOOL_OK;
}

std::string deform_tool_message(int check)
{
    switch (check) {
    case DTOOL_NOT_A_TOOL:
        return "Not a Deformation Tool";
    case DTOOL_WRONG_POINTS:
        return "The Deformation Tool's points do not match its sections";
    // DTOOL_OK and DTOOL_BAD_COUNTS both give the empty string.
    default:
        return std::string();
    }
}

int alloc_deform_tool_scratch(const Object* tool, Vector** a, Vector** b)
{
    // At least one vector is asked for, so a tool without points still gets a non-zero size.
    std::size_t size = sizeof(Vector) * std::size_t(tool->point_count > 0 ? tool->point_count : 1);
    *a = static_cast<Vector*>(mem_alloc(size, 0));
    *b = *a ? static_cast<Vector*>(mem_alloc(size, 0)) : nullptr;
    // If either allocation fails, both outputs end null.
    if (!*b) {
        mem_free(*a, size);
        *a = nullptr;
        error_no_memory();
        return 0;
    }
    return 1;
}

void free_deform_tool_scratch(const Object* tool, Vector* a, Vector* b)
{
    // This is the same size formula as the allocation, so mem_free gets the sizes it was given.
    std::size_t size = sizeof(Vector) * std::size_t(tool->point_count > 0 ? tool->point_count : 1);
    mem_free(a, size);
    mem_free(b, size);
}

namespace {

// One de Casteljau step in one dimension of a grid of nx × ny × nz points
// (x fastest): the grid shrinks by one along that dimension.
void blend_step(const Vector* in, Vector* out, int n[3], int dim, double t)
{
    int m[3] = {n[0], n[1], n[2]};
    m[dim] -= 1;
    // stride is the distance to the neighbour along dim in the input layout: 1 for x, a row for y
    // and a layer for z. Output is indexed with the shrunken dimensions m.
    const int stride = dim == 0 ? 1 : dim == 1 ? n[0] : n[0] * n[1];
    for (int k = 0; k < m[2]; ++k)
        for (int j = 0; j < m[1]; ++j)
            for (int i = 0; i < m[0]; ++i) {
                const Vector& p = in[i + n[0] * (j + n[1] * k)];
                const Vector& q = in[i + n[0] * (j + n[1] * k) + stride];
                // Each output is the interpolation p + t(q - p), computed in double.
                vset(&out[i + m[0] * (j + m[1] * k)], p.x + t * (double(q.x) - p.x),
                     p.y + t * (double(q.y) - p.y), p.z + t * (double(q.z) - p.z));
            }
    // Writing n back lets the caller see the shrunken dimension.
    n[dim] = m[dim];
}

bool inside(double c, double size)
{
    // A coordinate counts as not below 0 when it is 0 or -0 or above.
    return size >= 0 ? (c >= 0 && c <= size) : (c <= 0 && c >= size);
}

} // namespace

Vector bezier_volume_point(double u, double v, double w, const int counts[3], const Vector* control,
                           Vector* scratch_a, Vector* scratch_b)
{
    // Each dimension has its section count plus one control points.
    int n[3] = {counts[0] + 1, counts[1] + 1, counts[2] + 1};
    const double t[3] = {u, v, w};
    // Trilinear blending of 2 × 2 × 2 cells, taken one dimension at a time:
    // the same weights (1 - t or t) per dimension, so the order of the
    // dimensions does not change the result.
    const Vector* in = control;
    Vector* buffers[2] = {scratch_a, scratch_b};
    int which = 0;
    // Each pass shrinks every dimension still above 1 by one and switches buffers, so a step never
    // reads what it writes, and control itself is never written. Counts 2, 1, 1 give a 3x2x2 grid,
    // then 2x1x1 after one pass, then 1x1x1.
    while (n[0] > 1 || n[1] > 1 || n[2] > 1) {
        for (int dim = 0; dim < 3; ++dim) {
            if (n[dim] <= 1)
                continue;
            Vector* out = buffers[which];
            blend_step(in, out, n, dim, t[dim]);
            in = out;
            which ^= 1;
        }
    }
    // The last buffer written holds the single remaining point.
    return in[0];
}

void apply_deform_tool(Object* object, const int counts[3], const Object* tool, Vector* scratch_a,
                       Vector* scratch_b, int picked_only)
{
    if (!object || !object->points)
        return;
    const Vector& size = tool->size;
    for (int i = 0; i < object->point_count; ++i) {
        if (picked_only && !(object->point_marks && (object->point_marks[i] & OBJ_PICKED)))
            continue;
        Vector local;
        // The box test and the normalised position are both taken in the tool's own frame.
        world_to_local(&local, &tool->frame, &object->points[i]);
        if (!inside(local.x, size.x) || !inside(local.y, size.y) || !inside(local.z, size.z))
            continue;
        // A flat tool (size 0 on an axis) has only its one layer there.
        double u = size.x != 0 ? local.x / double(size.x) : 0.0;
        double v = size.y != 0 ? local.y / double(size.y) : 0.0;
        double w = size.z != 0 ? local.z / double(size.z) : 0.0;
        // Inside the box u, v and w lie in [0, 1], even on an axis with a negative size. The value
        // comes from the tool's points, which are in the same coordinates as the object's points,
        // so it replaces the point directly.
        object->points[i] =
            bezier_volume_point(u, v, w, counts, tool->points, scratch_a, scratch_b);
    }
}

int deform_with_tool(const List* picked, int pick_mode, const Object* tool, const int counts[3],
                     Vector* scratch_a, Vector* scratch_b, const ObjectEditorHooks* hooks)
{
    int count = 0;
    // Passing the tool leaves it out of the targets, so it does not deform itself.
    for (Object* object : shaping_targets(picked, pick_mode, tool)) {
        apply_deform_tool(object, counts, tool, scratch_a, scratch_b,
                          pick_mode == SHAPING_PICK_POINTS);
        update_object_cache(object, hooks);
        ++count;
    }
    return count;
}
