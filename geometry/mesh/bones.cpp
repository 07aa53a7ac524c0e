// The bones run: point classes, distances along the surface by edge
// relaxation, and the rigid and blended moves of each bone in walk order.
#include "geometry/mesh/bones.h"

#include "core/kernel/blend.h"
#include "core/kernel/float_round.h"
#include "core/kernel/messages.h"
#include "core/model/object_cache.h"
#include "core/model/object_geometry.h"
#include "core/model/state.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The state whose blocks hold the rest data: the skin's points and each bone's frame.
const char* const REST_STATE = "DEFAULT";

// Null when the object has no such state or the state has no block of that kind.
const StateBlock* rest_block(const Object* object, uint16_t kind)
{
    const State* state = find_state(object, REST_STATE);
    return state ? find_state_block(state, kind) : nullptr;
}

bool has_bone_names(const Object* o)
{
    // Only the first character of each name is tested.
    return o->bone_subgroup1[0] && o->bone_subgroup2[0];
}

bool is_bone_shape(const Object* o)
{
    return o->point_count == 0 && o->knot_count == 0 && object_shape(o) == SHAPE_PLAIN &&
           has_bone_names(o);
}

// The bones below the object in depth-first order; an object that is not a
// bone hides its descendants. False when a bone has no rest frame.
bool collect_bones(const Object* object, std::vector<Object*>& bones)
{
    // The child list ends in a sentinel whose next is null. A child that is not a bone is skipped
    // together with its whole subtree, and a bone is pushed before its own children. On failure
    // the bones found so far stay in the vector.
    for (Node* n = object->children.head; n->next; n = n->next) {
        Object* child = node_object(n);
        if (!is_bone_shape(child))
            continue;
        if (!rest_block(child, KIND_FRAME))
            return false;
        bones.push_back(child);
        if (!collect_bones(child, bones))
            return false;
    }
    return true;
}

bool is_skin(const Object* skin)
{
    const StateBlock* points = rest_block(skin, KIND_POINTS);
    // The rest block must hold at least 12 bytes, three floats, per point, and the skin needs at
    // least one subgroup.
    return skin->point_count > 0 && skin->points && skin->subgroups.head->next && points &&
           state_block_size_of(points) >= 12u * skin->point_count;
}

Subgroup* find_subgroup(const Object* skin, const char* name)
{
    for (Node* n = skin->subgroups.head; n->next; n = n->next) {
        // Subgroups are list nodes read as subgroups; the first whose name matches within
        // NAME_SIZE characters wins.
        auto* s = reinterpret_cast<Subgroup*>(n);
        if (std::strncmp(s->name, name, NAME_SIZE) == 0)
            return s;
    }
    return nullptr;
}

AxisFrame block_frame(const StateBlock* block)
{
    AxisFrame frame;
    // The bytes are copied as they lie, so the block must hold a whole frame.
    std::memcpy(&frame, state_block_data(block), sizeof frame);
    return frame;
}

// The working arrays of one run.
struct BoneWork {
    // Per point the surface distance to the moving and to the fixed part; per edge its length in
    // the rest shape.
    std::vector<float> toMoving, toFixed, restLength;
    // Per point the classes of bones.h; per face 1 when the face lies outside the big subgroup.
    std::vector<uint8_t> pointFlags, faceFlags;
};

void classify_points(const Object* skin, const Subgroup* big, const Subgroup* small, BoneWork& w)
{
    std::fill(w.pointFlags.begin(), w.pointFlags.end(), 0);
    // Every face starts outside; the big subgroup's faces are then cleared, skipping indices past
    // the skin's faces.
    std::fill(w.faceFlags.begin(), w.faceFlags.end(), 1);
    for (int i = 0; i < big->face_count; ++i)
        if (big->faces[i] < skin->face_count)
            w.faceFlags[big->faces[i]] = 0;
    int p[3];
    for (int f = 0; f < skin->face_count; ++f) {
        if (!w.faceFlags[f] || !face_corners(skin, f, p))
            continue;
        // Corners of outside faces seed the fixed distance, which stays 0 for them.
        for (int q : p)
            w.pointFlags[q] |= BONE_FIXED;
    }
    for (int i = 0; i < small->face_count; ++i) {
        if (!face_corners(skin, small->faces[i], p))
            continue;
        // Corners of small faces seed the moving distance; a point on both kinds of face carries
        // both flags.
        for (int q : p)
            w.pointFlags[q] |= BONE_SMALL;
    }
    for (uint8_t& f : w.pointFlags) {
        if (!(f & BONE_SMALL))
            f |= BONE_NO_MOVING;
        if (!(f & BONE_FIXED))
            f |= BONE_NO_FIXED;
        if (!(f & (BONE_SMALL | BONE_FIXED)))
            f |= BONE_BLEND;
    }
}

// One pass of the relaxation of one distance over the blend-zone edges; true
// when anything changed.
bool relax_pass(const Object* skin, BoneWork& w, std::vector<float>& dist, uint8_t unknown)
{
    bool changed = false;
    // Only edges with a blend end count, so distances flow through the blend zone and never along
    // an edge between two seeds. Example: a known end at 0 over an edge of rest length 2.5 gives
    // the unknown end 2.5 and marks it known.
    for (int e = 0; e < skin->edge_count; ++e) {
        const uint16_t a = skin->edges[e].p[0], b = skin->edges[e].p[1];
        if (!((w.pointFlags[a] | w.pointFlags[b]) & BONE_BLEND))
            continue;
        const bool ra = !(w.pointFlags[a] & unknown), rb = !(w.pointFlags[b] & unknown);
        // One end known: the other takes its value plus the edge. Both known: the farther end is
        // shortened through the nearer when that is shorter. Neither known: the edge waits for a
        // later pass.
        if (ra != rb) {
            const uint16_t from = ra ? a : b, to = ra ? b : a;
            dist[to] = round_to_float(double(dist[from]) + w.restLength[e]);
            w.pointFlags[to] &= uint8_t(~unknown);
            changed = true;
        } else if (ra && rb) {
            const uint16_t near = dist[a] <= dist[b] ? a : b, far = near == a ? b : a;
            const float candidate = round_to_float(double(dist[near]) + w.restLength[e]);
            if (candidate < dist[far]) {
                dist[far] = candidate;
                changed = true;
            }
        }
    }
    return changed;
}

void relax_distances(const Object* skin, BoneWork& w)
{
    std::fill(w.toMoving.begin(), w.toMoving.end(), 0.0f);
    std::fill(w.toFixed.begin(), w.toFixed.end(), 0.0f);
    bool moving = true, fixed = true;
    // The two distances relax in alternating passes, each stopping after a pass that changes
    // nothing; the loop ends once both have stopped.
    while (moving || fixed) {
        if (moving)
            moving = relax_pass(skin, w, w.toMoving, BONE_NO_MOVING);
        if (fixed)
            fixed = relax_pass(skin, w, w.toFixed, BONE_NO_FIXED);
    }
}

// The bone's rest frame in the world as its parent now stands. Rest blocks
// are stored through the parent's rest block, so with one the frame is first
// taken relative to it.
AxisFrame bone_rest_frame(const Object* bone)
{
    AxisFrame rest = block_frame(rest_block(bone, KIND_FRAME));
    if (!bone->parent)
        return rest;
    const StateBlock* parent_block = rest_block(bone->parent, KIND_FRAME);
    if (parent_block && state_block_size_of(parent_block) >= FRAME_BLOCK_SIZE) {
        const AxisFrame parent_rest = block_frame(parent_block);
        // The rest frame is taken relative to the parent's rest frame, then placed by the parent's
        // current frame, so a moved parent carries it along.
        frame_to_local(&rest, &parent_rest, &rest);
    }
    AxisFrame world;
    frame_to_world(&world, &rest, &bone->parent->frame);
    return world;
}

void carry(Vector* p, const AxisFrame& from, const AxisFrame& to)
{
    Vector local;
    // The point keeps its coordinates relative to the frame: read in from, written back in to.
    world_to_local(&local, &from, p);
    local_to_world(p, &local, &to);
}

void bend_skin(Object* skin, const Object* bone, const BoneWork& w)
{
    const AxisFrame rest = bone_rest_frame(bone);
    const AxisFrame& current = bone->frame;
    for (int i = 0; i < skin->point_count; ++i) {
        const uint8_t f = w.pointFlags[i];
        // The order matters: an outside point stays even when it is also small; small points and
        // those the fixed distance never reached go rigidly; those the moving distance never
        // reached stay.
        if (f & BONE_FIXED)
            continue;
        if (f & (BONE_SMALL | BONE_NO_FIXED)) {
            carry(&skin->points[i], rest, current);
            continue;
        }
        if (f & BONE_NO_MOVING)
            continue;
        const double length = double(w.toFixed[i]) + w.toMoving[i];
        // Both distances 0 means both parts touch the point, so it goes rigidly with the bone.
        if (length == 0) {
            carry(&skin->points[i], rest, current);
            continue;
        }
        // w is 0 at the fixed part, where the blend equals rest and the point stays, and 1 at the
        // moving part. Example: toFixed 3 and toMoving 1 give w 0.75 over length 4.
        const AxisFrame blend = bone_blend_frame(rest, current, w.toFixed[i] / length, length);
        carry(&skin->points[i], rest, blend);
    }
}

void refresh_tree(Object* object, const ObjectEditorHooks* hooks)
{
    // The object is refreshed before its children, down the whole subtree.
    update_object_cache(object, hooks);
    for (Node* n = object->children.head; n->next; n = n->next)
        refresh_tree(node_object(n), hooks);
}

bool run_bones(Object* skin, BoneWork& w)
{
    const uint8_t* rest = state_block_data(rest_block(skin, KIND_POINTS));
    // Lengths come from the rest shape, so the distances do not depend on how earlier bones bent
    // the points.
    for (int e = 0; e < skin->edge_count; ++e) {
        Vector a, b;
        std::memcpy(&a, rest + 12u * skin->edges[e].p[0], sizeof a);
        std::memcpy(&b, rest + 12u * skin->edges[e].p[1], sizeof b);
        w.restLength[e] = round_to_float(vdist(&a, &b));
    }
    // The points are reset to the rest shape, placed in the world by the skin's frame.
    for (int i = 0; i < skin->point_count; ++i) {
        Vector local;
        std::memcpy(&local, rest + 12u * i, sizeof local);
        local_to_world(&skin->points[i], &local, &skin->frame);
    }
    std::vector<Object*> bones;
    collect_bones(skin, bones);
    // Each bone classifies and relaxes anew, then bends the points as the earlier bones left them;
    // a missing subgroup stops the run midway, with the points half bent.
    for (const Object* bone : bones) {
        const Subgroup* big = find_subgroup(skin, bone->bone_subgroup1);
        const Subgroup* small = find_subgroup(skin, bone->bone_subgroup2);
        if (!big || !small) {
            error_message("Bones error:  can't find subgroup");
            return false;
        }
        classify_points(skin, big, small, w);
        relax_distances(skin, w);
        bend_skin(skin, bone, w);
    }
    return true;
}

} // namespace

double bone_bulge(double theta)
{
    // Zero at theta 0 and finite over [0, π], as 0.49π stays below π/2; at π it is about 30.8.
    return 1.0 / std::cos(0.49 * theta) - 1.0;
}

AxisFrame bone_blend_frame(const AxisFrame& rest, const AxisFrame& current, double w, double length)
{
    const Vector& rz = rest.axes.Z;
    Vector axis;
    // The cross product's length is the sine and the dot product the cosine of the bend angle,
    // which atan2 keeps in [0, π].
    vcross(&axis, &rz, &current.axes.Z);
    const double s = vnormalize(&axis);
    const double theta = std::atan2(s, vdot(&rz, &current.axes.Z));
    Vector out;
    // out lies in the bending plane, perpendicular to rest Z; d turns from it by w·theta toward
    // minus rest Z.
    vcross(&out, &axis, &rz);
    AxisFrame blend;
    frame_lerp(&blend, &rest, &current, w);
    Vector d;
    vscale(&d, std::cos(w * theta), &out);
    vaddscaled(&d, &d, -std::sin(w * theta), &rz);
    // Largest at w = 0.5, zero at both ends. Example: theta π/2 gives a bulge of about 0.393, so w
    // 0.5 over length 10 pushes about 1.96; equal Z axes give theta 0 and no push.
    const double push = 2.0 * bone_bulge(theta) * w * (1.0 - w) * length;
    vaddscaled(&blend.origin, &blend.origin, push, &d);
    return blend;
}

int check_bones(const Object* skin)
{
    if (!skin || !is_skin(skin))
        return 0;
    std::vector<Object*> bones;
    // 1 needs both a complete walk and at least one bone.
    return collect_bones(skin, bones) && !bones.empty() ? 1 : 0;
}

int apply_bones(Object* skin, int refresh, const ObjectEditorHooks* hooks)
{
    if (!skin || !is_skin(skin))
        return 0;
    bool ok = false;
    std::vector<Vector> before;
    BoneWork w;
    try {
        // Every buffer is sized inside the try, so short memory leaves the points untouched.
        before.assign(skin->points, skin->points + skin->point_count);
        w.toMoving.resize(skin->point_count);
        w.toFixed.resize(skin->point_count);
        w.pointFlags.resize(skin->point_count);
        w.restLength.resize(skin->edge_count);
        w.faceFlags.resize(skin->face_count);
        ok = true;
    } catch (const std::bad_alloc&) {
        error_message("Not enough memory to update the bones");
    }
    // The run is skipped when sizing failed; the caches are refreshed below whatever the outcome.
    if (ok && !run_bones(skin, w)) {
        // A half-bent skin is worse than the one the user had: go back.
        std::copy(before.begin(), before.end(), skin->points);
        ok = false;
    }
    if (refresh)
        refresh_tree(skin, hooks);
    return ok ? 1 : 0;
}

int update_bones(Object* skin, int refresh, const ObjectEditorHooks* hooks)
{
    return check_bones(skin) ? apply_bones(skin, refresh, hooks) : 0;
}
