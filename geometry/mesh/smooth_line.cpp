/*
 * Fits a curve through the points of a picked edge line, then either moves the line onto it or,
 * with fracture, hands the curve to the edge splitter through two callbacks. smooth_edge_line
 * builds the line from the picked edges and frees it on every path, including a caught bad_alloc.
 * smooth asks for the complexity and fits the curve. It then either splits the edges or, after the
 * undo prompt, moves the points and refreshes the object's cache.
 */
#include "geometry/mesh/smooth_line.h"

#include "core/kernel/messages.h"
#include "core/kernel/prompts.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "core/model/object_geometry.h"
#include "geometry/mesh/curve_fit.h"
#include "geometry/mesh/edge_line.h"
#include "geometry/mesh/edge_split.h"
#include "geometry/mesh/mesh_edit.h"

#include <new>
#include <vector>

namespace {

// What the edge splitter's callbacks need: the line, its curve and the
// parameters of its points.
struct SmoothSplit {
    const EdgeLine* line;
    const CurveFit* fit;
    int distinct; // points of the line, a closed line's repeat not counted
    bool closed;
};

// The parameter of chain point k (a closed line's last point is 1.0).
double chain_parameter(const SmoothSplit& s, int k)
{
    // A closed line's last chain point repeats its first and lies past the fitted parameters, so
    // it takes 1.0, which closes the curve.
    return k >= s.distinct ? 1.0 : s.fit->parameters[k];
}

void move_points(const SmoothSplit& s, Vector* points)
{
    // An open line keeps both of its end points in place; a closed line moves every one of its
    // distinct points.
    const int from = s.closed ? 0 : 1, to = s.closed ? s.distinct : s.distinct - 1;
    for (int k = from; k < to; k++)
        points[s.line->points[k]] = curve_at(*s.fit, s.fit->parameters[k]);
}

void prepare_split(void* context, Vector* points)
{
    move_points(*static_cast<SmoothSplit*>(context), points);
}

void place_split(void* context, Vector* point, int a, int b)
{
    const SmoothSplit& s = *static_cast<SmoothSplit*>(context);
    for (int k = 0; k < s.line->count; k++) {
        const int p = s.line->points[k], q = s.line->points[k + 1];
        if ((p == a && q == b) || (p == b && q == a)) {
            // The new point of a split line edge goes onto the curve at the mean of its two ends'
            // parameters; for example, 0.8 and a closed line's final 1.0 give 0.9.
            const double t = 0.5 * (chain_parameter(s, k) + chain_parameter(s, k + 1));
            *point = curve_at(*s.fit, t);
            return;
        }
    }
}

int smooth(MeshEditor* editor, bool fracture, EdgeLine* line)
{
    Object* object = editor->object;
    long complexity = 3;
    if (!ask_int("Curve Complexity:", &complexity))
        return 0;
    const bool closed = edge_line_closed(line);
    // With five edges, an open line allows complexity 2 to 4 and a closed line allows 2 to 3.
    const long most = line->count - (closed ? 2 : 1);
    if (complexity > most || complexity < 2) {
        error_message("Illegal value");
        return 0;
    }
    // An open line of count edges has count + 1 points; a closed line's last point repeats its
    // first and is left out.
    const int distinct = closed ? line->count : line->count + 1;
    std::vector<Vector> points(static_cast<std::size_t>(distinct));
    for (int k = 0; k < distinct; k++)
        points[k] = object->points[line->points[k]];
    CurveFit fit;
    fit_curve(points.data(), distinct, closed, int(complexity), &fit);
    SmoothSplit s{line, &fit, distinct, closed};
    if (fracture)
        return split_picked_edges(editor, &s, prepare_split, place_split);
    if (!mesh_ask_undo(editor))
        return 0;
    move_points(s, object->points);
    if (object->cache)
        update_object_cache(object, editor->hooks);
    return 1;
}

} // namespace

int smooth_edge_line(MeshEditor* editor, bool fracture)
{
    if (!editor->object)
        return 0;
    EdgeLine work;
    if (!set_edge_line(&work, editor->object, editor->picks.edges.data(),
                       int(editor->picks.edges.size())))
        return 0;
    int result = 0;
    try {
        result = smooth(editor, fracture, &work);
    } catch (const std::bad_alloc&) {
        error_no_memory();
    }
    free_edge_line(&work);
    return result;
}
