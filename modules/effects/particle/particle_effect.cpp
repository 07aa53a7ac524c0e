/*
 * Turns the faces of each object in a tree into triangles that fly from the root's position.
 * apply_object first chooses the faces by setting FACE_MOVES, either marking them and detaching
 * them with detach_marked_faces or adding copies with emit_faces. move_face then places each
 * marked face: a generator seeded for that face draws its release delay, launch velocity and spin,
 * fly moves its centre, and the corners are rotated and scaled about it. Marking must come before
 * detaching, and detaching before moving.
 */
#include "modules/effects/particle/particle_effect.h"

#include "core/kernel/crt_rand.h"
#include "core/model/object.h"
#include "modules/effects/framework/fx_blocks.h"
#include "modules/effects/framework/fx_entry.h"
#include "modules/effects/framework/fx_object.h"
#include "modules/effects/framework/fx_vector.h"
#include "modules/effects/particle/particle_geometry.h"
#include "modules/effects/particle/particle_motion.h"

#include <algorithm>
#include <cmath>

namespace particle {

namespace {

struct Triangle {
    int corners[3];
    FxVec at[3];
    FxVec centre;
    double radius;
};

// Callers pass only faces whose corners fx_face_corners accepted, so its result is not checked
// here.
Triangle triangle_of(const Object* object, int face)
{
    Triangle t{};
    fx_face_corners(object, face, t.corners);
    for (int k = 0; k < 3; ++k)
        t.at[k] = fx_vec(object->points[t.corners[k]]);
    t.centre = 0.33333333 * (t.at[0] + t.at[1] + t.at[2]);
    t.radius = (fx_length(t.at[0] - t.centre) + fx_length(t.at[1] - t.centre) +
                fx_length(t.at[2] - t.centre)) *
               0.3333;
    return t;
}

// Release time of a face in Delayed mode: when the front, spreading from
// the root's position, reaches the face's centre.
double front_delay(const FxVec& origin, const FxVec& centre, const Params& p)
{
    // Frames until the front reaches the centre: 10 units at speed 2 and front factor 1 give 5.
    // apply_object returns before any call when Delayed mode has speed 0.
    return fx_length(centre - origin) / (p.speed * p.front_factor);
}

// The face's direction of flight in the root's axes, then its speed.
FxVec launch_velocity(CrtRand& rand, const Axes& axes, const Params& p)
{
    const auto r = [&rand] { return rand.next() / 32768.0; };
    const double azimuth = p.min_x + (p.max_x - p.min_x) * r();
    const double q = r();
    double up = q, share = 1;
    // With min_z_is_zero, q = 0.5 gives up 0.25 and share 0.75; otherwise the cubic keeps q = 0.5
    // at up 0.5 and share 1, and share drops to 0 at q = 0 and q = 1.
    if (p.taper) {
        if (p.min_z_is_zero) {
            up = q * q;
            share = 1 - q * q;
        } else {
            up = 4 * (q - 0.5) * (q - 0.5) * (q - 0.5) + 0.5;
            share = 1 - 4 * (q - 0.5) * (q - 0.5);
        }
        // Maps share 0..1 onto 0.04..1, so a tapered face never launches at zero speed: share 0
        // gives 0.2 squared.
        share = (0.8 * share + 0.2) * (0.8 * share + 0.2);
    }
    const double cz = p.cos_min_z + (p.cos_max_z - p.cos_min_z) * up;
    // Horizontal part of a unit direction whose vertical cosine is cz, clamped at zero so rounding
    // cannot give the root a negative.
    const double h = std::sqrt(std::max(0.0, 1 - cz * cz));
    const double speed = (1 + 0.4 * r()) * share * p.speed;
    const FxVec local{h * std::cos(azimuth), h * std::sin(azimuth), cz};
    return speed * (local.x * fx_vec(axes.X) + local.y * fx_vec(axes.Y) + local.z * fx_vec(axes.Z));
}

void move_face(Object* object, int face, int count_down, const FxVec& origin, const Axes& axes,
               const Params& p)
{
    const Triangle t = triangle_of(object, face);
    // Seeded from the face's number counted from the last face and from the effect seed, so the
    // same face and seed give the same draws on every frame.
    CrtRand rand(((uint32_t(count_down) * 257u) ^ 0x3281u) + uint32_t(p.seed));
    const auto r = [&rand] { return rand.next() / 32768.0; };

    // The draws come in a fixed order: the delay, then the velocity's, then the axis and the
    // turns. Adding or moving one changes every face's flight.
    double delay = 0;
    if (p.mode == DELAYED_MODE) {
        delay = front_delay(origin, t.centre, p);
    } else if (p.mode == RAIN_MODE || p.mode == EMISSION_MODE) {
        delay = r() * p.frames;
        // With frames 30 and clock 10, a delay of 20 becomes -10, so the face has flown 20 frames.
        if (p.clock - delay < 0)
            delay -= p.frames; // release times repeat every L frames
    }
    const FxVec velocity = launch_velocity(rand, axes, p);

    Motion m;
    m.x = t.centre.x;
    m.y = t.centre.y;
    // Height is tracked above the ground less the face's radius; both are added back after fly.
    m.z = t.centre.z - t.radius - p.ground;
    m.vx = velocity.x;
    m.vy = velocity.y;
    m.vz = velocity.z;
    const Law law{p.tau_x, p.tau_z, p.gravity, p.elasticity, p.bounce};
    const Wind wind{p.wind_x, p.wind_y, p.wind_start, p.wind_stop, p.wind};
    const double moved = fly(m, p.clock - delay, delay, law, wind);
    const FxVec position{m.x, m.y, m.z + p.ground + t.radius};

    const double polar = r() * FX_PI, azimuth = r() * FX_PI;
    const FxVec axis{std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth),
                     std::cos(polar)};
    const double turns = p.min_turns + (p.max_turns - p.min_turns) * r();
    const double life = moved / p.frames;
    const FxRotation spin = fx_rotation(axis, life * turns * 2 * FX_PI);
    // With life 0.5 and final_scale 3, the scale is 2; the spin angle grows with life as well.
    const double scale = 1 + life * (p.final_scale - 1);
    for (int k = 0; k < 3; ++k)
        object->points[t.corners[k]] =
            fx_vector(position + scale * fx_rotate(spin, t.at[k] - t.centre));
}

// Marks the faces that leave the object: the subgroup's (numbers out of
// range skipped) or all, and in Delayed mode only those the front reached.
void mark_moving_faces(Object* object, const Subgroup* subgroup, const FxVec& origin,
                       const Params& p)
{
    int corners[3];
    for (int f = 0; f < object->face_count; ++f)
        object->face_marks[f] &= ~FACE_MOVES;
    const auto mark = [&](int f) {
        if (fx_face_corners(object, f, corners))
            object->face_marks[f] |= FACE_MOVES;
    };
    // A subgroup without a face list marks nothing.
    if (subgroup) {
        for (int i = 0; i < subgroup->face_count; ++i)
            if (subgroup->faces && subgroup->faces[i] < object->face_count)
                mark(subgroup->faces[i]);
    } else {
        for (int f = 0; f < object->face_count; ++f)
            mark(f);
    }
    if (p.mode != DELAYED_MODE)
        return;
    // Faces the front has not reached by the clock stay on the object.
    for (int f = 0; f < object->face_count; ++f)
        if ((object->face_marks[f] & FACE_MOVES) &&
            p.clock < front_delay(origin, triangle_of(object, f).centre, p))
            object->face_marks[f] &= ~FACE_MOVES;
}

void clear_marks(Object* object)
{
    for (int f = 0; f < object->face_count; ++f)
        object->face_marks[f] &= ~FACE_MOVES;
}

// Emission: copies of some of the candidate faces (the subgroup's, or all)
// join the object as free triangles. 1 also when there is nothing to copy.
int emit(const FxServices* services, Object* object, Subgroup* subgroup, const Params& p)
{
    FxBlocks work(services);
    const int limit = subgroup ? subgroup->face_count : object->face_count;
    int* candidates = work.array<int>(limit);
    if (!candidates) {
        fx_report(services, NO_MEMORY);
        return 0;
    }
    int count = 0, corners[3];
    for (int i = 0; i < limit; ++i) {
        // A subgroup without a face list gives face_count, which the test below rejects, so there
        // are no candidates.
        const int f = subgroup ? (subgroup->faces ? subgroup->faces[i] : object->face_count) : i;
        if (f < object->face_count && fx_face_corners(object, f, corners))
            candidates[count++] = f;
    }
    if (count == 0)
        return 1;
    // Emission 0.25 of 10 candidates gives 2 copies; 0.05 gives 0, which is raised to 1.
    const int copies = std::clamp(int(p.emission * count), 1, count);
    return emit_faces(services, object, subgroup, candidates, count, copies, p.seed);
}

} // namespace

int apply_object(const FxServices* services, Object* object, const Vector& origin, const Axes& axes,
                 const Params& p)
{
    // An object without faces is left as it is and counts as success.
    if (object->face_count == 0)
        return 1;
    const FxVec from = fx_vec(origin);
    Subgroup* subgroup = fx_find_subgroup(object, p.subgroup);
    if (p.mode == EMISSION_MODE) {
        if (!emit(services, object, subgroup, p))
            return 0;
    } else {
        // A front that does not move never releases a face.
        if (p.mode == DELAYED_MODE && p.speed == 0)
            return 1;
        mark_moving_faces(object, subgroup, from, p);
        // On failure the marks are cleared so the object keeps no FACE_MOVES bits.
        if (!detach_marked_faces(services, object, subgroup)) {
            clear_marks(object);
            return 0;
        }
    }
    // Read after detaching or emitting, since either may change the face count.
    const int faces = object->face_count;
    for (int f = 0; f < faces; ++f)
        if (object->face_marks[f] & FACE_MOVES)
            move_face(object, f, faces - 1 - f, from, axes, p);
    // Emission mode sets no marks here and clears none.
    if (p.mode != EMISSION_MODE)
        clear_marks(object);
    return 1;
}

int32_t fx_apply(const FxServices* services, Object* object, int32_t* fields, uint8_t flags,
                 uint16_t start, uint16_t end, uint16_t frame, uint16_t sub_frame)
{
    Params params;
    // A null object or field array, or fields that read_params rejects, leave the tree as it is
    // and still return 1.
    if (!object || !fields || !read_params(fields, flags, start, end, frame, sub_frame, &params))
        return 1;
    // Copied before the walk so each object flies from the root's position and axes as they stood
    // on entry.
    const AxisFrame root = object->frame;
    for (Object* o = object; o; o = fx_next_object(o, object))
        if (!apply_object(services, o, root.origin, root.axes, params))
            return 0;
    return 1;
}

} // namespace particle
