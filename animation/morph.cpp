/*
 * Morphs hierarchy B in place, from P toward B's own state. morph_tree walks all four hierarchies
 * depth first and requires equal object counts. It rewrites each frame below a top into its
 * parent's coordinates, then morphs the objects at each walk index with morph_objects, and then
 * turns B's frames back into world coordinates. morph_objects morphs the frame (below the top),
 * size, points, face bytes, map entries and knots; a part whose counts differ is skipped, and its
 * warning is told once through shared bits. check_same_groups tests whether two hierarchies pair
 * up, and morph_key_cells moves key cells toward another hierarchy's cells.
 */
#include "animation/morph.h"

#include "animation/evaluator_messages.h"
#include "animation/size_blend.h"
#include "animation/stage_evaluator.h"
#include "animation/track_math.h"
#include "core/kernel/blend.h"
#include "core/kernel/rotation.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "core/model/object_cache.h"
#include "geometry/path/knot.h"
#include "geometry/path/segment.h"

#include <cstring>
#include <vector>

namespace {

enum MorphWarning : unsigned {
    WARNED_POINTS = 1,
    WARNED_FACES = 2,
    WARNED_KNOTS = 4,
};

// Each MorphWarning is its own bit, so a warning already set in *warned is not told again.
void warn_once(CStageEvaluator& ev, unsigned* warned, MorphWarning which, const char* text)
{
    if (*warned & which)
        return;
    *warned |= which;
    ev.Tell(text);
}

// The objects of a hierarchy in depth-first order.
std::vector<Object*> walk(Object* top)
{
    std::vector<Object*> objects;
    for (Object* o = top; o; o = next_in_subtree(o, top))
        objects.push_back(o);
    return objects;
}

// A position between P's and B's by the cubic, tangents from PP and N.
void morph_point(Vector* out, const Vector* pp, const Vector* p, const Vector* b, const Vector* n,
                 const CubicWeights& w)
{
    // A missing neighbour gives a zero tangent at that end. With PP present, the start tangent is
    // P - PP; with N present, the end tangent is N - B. Example: PP.x of 0 and P.x of 10 give a
    // start tangent of 10 on x.
    const Vector zero{0.0f, 0.0f, 0.0f};
    const Vector* before = pp ? pp : &zero;
    const Vector* after = n ? n : &zero;
    vset(out, cubic_value(w, p->x, b->x, pp ? p->x - before->x : 0.0, n ? after->x - b->x : 0.0),
         cubic_value(w, p->y, b->y, pp ? p->y - before->y : 0.0, n ? after->y - b->y : 0.0),
         cubic_value(w, p->z, b->z, pp ? p->z - before->z : 0.0, n ? after->z - b->z : 0.0));
}

// Axes turned from P's toward B's by the cubic on their rotation.
void morph_axes(Axes* out, const Axes* pp, const Axes* p, const Axes* b, const Axes* n,
                const CubicSpan& span)
{
    Vector turn, prevDelta, nextDelta;
    // turn is read from B's axes before rotate_axes writes, so out may be B's own axes, as it is
    // in every call here.
    rotation_between(&turn, p, b);
    if (pp)
        rotation_between(&prevDelta, pp, p);
    if (n)
        rotation_between(&nextDelta, b, n);
    const Vector none{0.0f, 0.0f, 0.0f};
    Vector rotation;
    // The rotation runs from none at P to turn at B, so the result is P's axes turned part of the
    // way toward B's.
    cubic_interpolate(&rotation, &none, &turn, pp ? &prevDelta : nullptr, n ? &nextDelta : nullptr,
                      span);
    rotate_axes(out, p, &rotation);
}

CubicSpan with_neighbours(const CubicSpan& span, bool pp, bool n)
{
    CubicSpan used = span;
    // A missing neighbour's span length is set to zero, so the cubic weights give no weight to
    // that tangent.
    if (!pp)
        used.prevLength = 0.0;
    if (!n)
        used.nextLength = 0.0;
    return used;
}

void morph_points(const MorphSet& s, const CubicSpan& span)
{
    const CubicWeights w = cubic_weights(with_neighbours(span, s.pp, s.n));
    // Each point is written back at the index it was read from, so B's value is read before it is
    // overwritten.
    for (int i = 0; i < s.b->point_count; ++i)
        morph_point(&s.b->points[i], s.pp ? &s.pp->points[i] : nullptr, &s.p->points[i],
                    &s.b->points[i], s.n ? &s.n->points[i] : nullptr, w);
}

void morph_knots(const MorphSet& s, const CubicSpan& span)
{
    const CubicSpan used = with_neighbours(span, s.pp, s.n);
    const CubicWeights w = cubic_weights(used);
    const int count = s.b->knot_count;
    for (int i = 0; i < count; ++i) {
        Knot* k = &s.b->knots[i];
        const Knot* pp = s.pp ? &s.pp->knots[i] : nullptr;
        const Knot* p = &s.p->knots[i];
        const Knot* n = s.n ? &s.n->knots[i] : nullptr;
        morph_point(&k->frame.origin, pp ? &pp->frame.origin : nullptr, &p->frame.origin,
                    &k->frame.origin, n ? &n->frame.origin : nullptr, w);
        morph_axes(&k->frame.axes, pp ? &pp->frame.axes : nullptr, &p->frame.axes, &k->frame.axes,
                   n ? &n->frame.axes : nullptr, used);
    }
    // The handle lengths follow the segments' new shapes.
    for (int i = 0; i < count; ++i) {
        const int next = knot_next(&s.b->knots[i], count);
        if (next >= 0)
            solve_knot_segment(&s.b->knots[i], &s.b->knots[next]);
    }
}

// Face colours, reflections and filters from P's toward B's by t.
void morph_faces(const MorphSet& s, double t)
{
    // Each array holds three bytes per face. An array missing on either side is skipped.
    const std::size_t bytes = std::size_t(s.b->face_count) * 3;
    uint8_t* mine[3] = {s.b->face_colors, s.b->face_reflects, s.b->face_filters};
    const uint8_t* theirs[3] = {s.p->face_colors, s.p->face_reflects, s.p->face_filters};
    for (int k = 0; k < 3; ++k)
        if (mine[k] && theirs[k])
            bytes_lerp(mine[k], theirs[k], 1.0 - t, bytes);
}

// Brushes and textures paired in list order, up to the first pair of
// different kinds; a pair naming different files keeps B's entry.
void morph_maps(const MorphSet& s, double t)
{
    Node* nb = s.b->maps.head;
    Node* np = s.p->maps.head;
    for (; nb->next && np->next; nb = nb->next, np = np->next) {
        MapEntry* b = reinterpret_cast<MapEntry*>(nb);
        const MapEntry* p = reinterpret_cast<const MapEntry*>(np);
        // A nonzero kind is a brush and zero is a texture. The first pair whose kinds differ ends
        // the pairing for every later entry.
        if ((b->kind != 0) != (p->kind != 0))
            break;
        // Null names count as empty. A pair whose names differ stays as B has it, and pairing goes
        // on with the next entries.
        if (std::strcmp(b->name ? b->name : "", p->name ? p->name : "") != 0)
            continue;
        // The lerp starts from P's frame and size, moves toward B's by t, and the result replaces
        // B's.
        FrameSize axes = p->axes;
        frame_size_lerp(&axes, &b->axes, t);
        b->axes = axes;
        if (b->kind) {
            floats_lerp(&b->brush.mix, &p->brush.mix, 1.0 - t, 1);
            floats_lerp(&b->brush.from, &p->brush.from, 1.0 - t, 1);
            floats_lerp(&b->brush.to, &p->brush.to, 1.0 - t, 1);
        } else {
            floats_lerp(b->texture.params, p->texture.params, 1.0 - t, 16);
            floats_lerp(&b->texture.mix, &p->texture.mix, 1.0 - t, 1);
        }
    }
}

bool same_counts(const MorphSet& s, uint16_t Object::*count)
{
    const uint16_t c = s.b->*count;
    return s.p->*count == c && (!s.pp || s.pp->*count == c) && (!s.n || s.n->*count == c);
}

// The frame of each object below the top in its parent's coordinates.
void frames_to_parents(const std::vector<Object*>& objects, std::vector<AxisFrame>* local)
{
    local->resize(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Object* o = objects[i];
        // The top and any parentless object keep their world frames. The local frames are stored
        // apart, so every conversion reads world frames and never a parent that is already local.
        if (i == 0 || !o->parent)
            (*local)[i] = o->frame;
        else
            frame_to_local(&(*local)[i], &o->parent->frame, &o->frame);
    }
}

bool same_key_cells(const Object* a, const Object* b)
{
    Node* na = a->key_cells.head;
    Node* nb = b->key_cells.head;
    for (; na->next && nb->next; na = na->next, nb = nb->next)
        if (reinterpret_cast<KeyCell*>(na)->id != reinterpret_cast<KeyCell*>(nb)->id)
            return false;
    return !na->next && !nb->next;
}

} // namespace

int check_same_groups(const Object* object, const Object* other)
{
    std::vector<std::pair<const Object*, const Object*>> pairs;
    const Object* a = object;
    const Object* b = other;
    // The tops are paired without a parent check. Example: take A with children a1 and a2, and B
    // with child b1, which has child b2. a2's parent A partners B, but b2's parent is b1, so the
    // result is 0.
    while (a && b) {
        if (a != object) {
            // The partner of a's parent must be b's parent.
            const Object* partner = nullptr;
            for (const auto& pair : pairs)
                if (pair.first == a->parent)
                    partner = pair.second;
            if (partner != b->parent)
                return 0;
        }
        pairs.emplace_back(a, b);
        a = next_in_subtree(a, object);
        b = next_in_subtree(b, other);
    }
    // The result is 1 only when both walks end at the same step; extra objects on either side
    // fail.
    return !a && !b;
}

void morph_objects(CStageEvaluator& ev, const MorphSet& s, const CubicSpan& span, bool child,
                   unsigned* warned)
{
    // A zero-length span counts as complete (t = 1).
    const double t = span.thisLength > 0.0 ? span.position / span.thisLength : 1.0;
    // Only objects below the top morph their frames here, and morph_tree has made those frames
    // local to their parents.
    if (child) {
        const CubicSpan used = with_neighbours(span, s.pp, s.n);
        morph_point(&s.b->frame.origin, s.pp ? &s.pp->frame.origin : nullptr, &s.p->frame.origin,
                    &s.b->frame.origin, s.n ? &s.n->frame.origin : nullptr, cubic_weights(used));
        morph_axes(&s.b->frame.axes, s.pp ? &s.pp->frame.axes : nullptr, &s.p->frame.axes,
                   &s.b->frame.axes, s.n ? &s.n->frame.axes : nullptr, used);
    }
    blend_sizes(&s.b->size, &s.p->size, &s.b->size, s.pp ? &s.pp->size : nullptr,
                s.pp ? &s.p->size : nullptr, s.n ? &s.n->size : nullptr, span);

    if (same_counts(s, &Object::point_count)) {
        // Points and knots morph only when every object present has the array. A missing array is
        // skipped without a warning.
        if (s.b->points && s.p->points && (!s.pp || s.pp->points) && (!s.n || s.n->points))
            morph_points(s, span);
    } else {
        warn_once(ev, warned, WARNED_POINTS, MSG_POINT_COUNTS);
    }
    // Face counts are compared between B and P only, because the faces use t and no neighbours.
    if (s.b->face_count == s.p->face_count)
        morph_faces(s, t);
    else
        warn_once(ev, warned, WARNED_FACES, MSG_FACE_COUNTS);
    morph_maps(s, t);
    if (same_counts(s, &Object::knot_count)) {
        if (s.b->knots && s.p->knots && (!s.pp || s.pp->knots) && (!s.n || s.n->knots))
            morph_knots(s, span);
    } else {
        warn_once(ev, warned, WARNED_KNOTS, MSG_KNOT_COUNTS);
    }
    update_bbox(s.b);
}

int morph_tree(CStageEvaluator& ev, const MorphSet& set, const CubicSpan& span)
{
    const std::vector<Object*> b = walk(set.b);
    const std::vector<Object*> p = walk(set.p);
    const std::vector<Object*> pp = set.pp ? walk(set.pp) : std::vector<Object*>{};
    const std::vector<Object*> n = set.n ? walk(set.n) : std::vector<Object*>{};
    // Differing object counts return 0 before any frame is touched.
    if (p.size() != b.size() || (set.pp && pp.size() != b.size()) ||
        (set.n && n.size() != b.size()))
        return 0;
    // Frames below the top morph in their parents' coordinates.
    std::vector<AxisFrame> lb, lp, lpp, ln;
    frames_to_parents(b, &lb);
    frames_to_parents(p, &lp);
    if (set.pp)
        frames_to_parents(pp, &lpp);
    if (set.n)
        frames_to_parents(n, &ln);
    // Index 0, the top, is skipped, so its frame stays in world coordinates.
    auto use_local = [](const std::vector<Object*>& objects, const std::vector<AxisFrame>& local) {
        for (std::size_t i = 1; i < objects.size(); ++i)
            objects[i]->frame = local[i];
    };
    use_local(b, lb);
    use_local(p, lp);
    if (set.pp)
        use_local(pp, lpp);
    if (set.n)
        use_local(n, ln);

    unsigned warned = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const MorphSet one{set.pp ? pp[i] : nullptr, p[i], b[i], set.n ? n[i] : nullptr};
        // Objects are matched by walk index. i > 0 lets each object below the top morph its frame.
        morph_objects(ev, one, span, i > 0, &warned);
    }
    // Back to world coordinates, parents first.
    for (std::size_t i = 1; i < b.size(); ++i)
        if (b[i]->parent)
            frame_to_world(&b[i]->frame, &b[i]->frame, &b[i]->parent->frame);
    // The walk lists each parent before its children, so a parent is already in world coordinates
    // when its child is turned back. P, PP and N keep their frames in their parents' coordinates.
    return 1;
}

void morph_key_cells(CStageEvaluator& ev, Object* object, const Object* previous, double fraction)
{
    const Object* a = object;
    const Object* b = previous;
    bool same = true;
    // same gathers the id check over every pair. If the walks differ in length, a or b is left
    // non-null.
    for (; a && b; a = next_in_subtree(a, object), b = next_in_subtree(b, previous))
        same = same && same_key_cells(a, b);
    if (!same || a || b) {
        // On any mismatch, every object in the hierarchy loses its key cells, not only the object
        // that differs.
        ev.Tell(MSG_KEY_CELLS);
        for (Object* o = object; o; o = next_in_subtree(o, object))
            free_key_cells(&o->key_cells);
        return;
    }
    // The check above ensures that both hierarchies, and each pair of cell lists, have the same
    // length, so from stays valid.
    const Object* from = previous;
    for (Object* o = object; o;
         o = next_in_subtree(o, object), from = next_in_subtree(from, previous)) {
        Node* nc = o->key_cells.head;
        Node* np = from->key_cells.head;
        for (; nc->next && np->next; nc = nc->next, np = np->next) {
            KeyCell* cell = reinterpret_cast<KeyCell*>(nc);
            const KeyCell* other = reinterpret_cast<const KeyCell*>(np);
            // The origin, axes and size of each cell move from its own value toward the previous
            // object's cell by fraction.
            vector_lerp(&cell->frame.origin, &cell->frame.origin, &other->frame.origin, fraction);
            axes_interpolate(&cell->frame.axes, &cell->frame.axes, &other->frame.axes, fraction);
            vector_lerp(&cell->size, &cell->size, &other->size, fraction);
        }
    }
}
