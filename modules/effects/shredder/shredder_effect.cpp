/*
 * Runs the shredder over an object tree for one frame. fx_apply reads the parameters, seeds one
 * random sequence and measures the objects' distances from the root. shred_object sorts an
 * object's faces by piece and measures each piece. For each piece it then derives a delayed time,
 * draws a flight, cuts the piece loose and moves it. The random state and the once-only report
 * flag travel in the shared Call.
 */
#include "modules/effects/shredder/shredder_effect.h"

#include "core/model/object.h"
#include "modules/effects/framework/fx_blocks.h"
#include "modules/effects/framework/fx_entry.h"
#include "modules/effects/framework/fx_object.h"
#include "modules/effects/shredder/shredder_cut.h"

#include <algorithm>
#include <cmath>

namespace shredder {

namespace {

// Distances of the objects' centres from the root: the nearest and the
// farthest, for objects that are one piece.
struct Spread {
    // When no object is measured, nearest stays above farthest, so no delay is applied.
    double nearest = 1000000, farthest = 0;
};

FxVec point_centre(const Object* object)
{
    FxVec sum;
    for (int p = 0; p < object->point_count; ++p)
        sum = sum + fx_vec(object->points[p]);
    return (1.0 / object->point_count) * sum;
}

struct PieceInfo {
    PieceShape shape;
    double distance; // of the centre from the root
    int first;       // into the face order
    int faces;
};

// Visits each point of the piece's faces once; `seen` holds the last visit
// number of every point.
template <typename Visit>
void each_point(const Object* object, const int* order, const PieceInfo& info, int* seen, int visit,
                Visit&& action)
{
    for (int i = info.first; i < info.first + info.faces; ++i)
        for (uint16_t e : object->faces[order[i]].e) {
            if (e >= object->edge_count)
                continue;
            for (uint16_t p : object->edges[e].p)
                if (p < object->point_count && seen[p] != visit) {
                    seen[p] = visit;
                    action(fx_vec(object->points[p]));
                }
        }
}

// The two passes use visit numbers 2*visit and 2*visit+1, so each pass sees every point once
// without clearing `seen` (piece 3 uses 6 and 7, and the -1 fill never matches). The first pass
// gives the centre, and the second gives the distances from it.
void measure(const Object* object, const int* order, PieceInfo& info, int* seen, int visit,
             const FxVec& root)
{
    FxVec sum;
    int count = 0;
    each_point(object, order, info, seen, 2 * visit, [&](const FxVec& p) {
        sum = sum + p;
        ++count;
    });
    PieceShape& s = info.shape;
    s.centre = count ? (1.0 / count) * sum : FxVec{};
    s.nearest = count ? 1e300 : 0;
    double total = 0;
    each_point(object, order, info, seen, 2 * visit + 1, [&](const FxVec& p) {
        const double d = fx_length(p - s.centre);
        s.nearest = std::min(s.nearest, d);
        s.farthest = std::max(s.farthest, d);
        total += d;
    });
    s.mean = count ? total / count : 0;
    info.distance = fx_length(s.centre - root);
}

int shred_object(Call& call, Object* object, const Params& p, const FxVec& root,
                 const Spread& objects)
{
    const int faces = object->face_count, points = object->point_count;
    FxBlocks work(call.services);
    int* piece = work.array<int>(faces);
    if (!piece) {
        fx_report(call.services, NO_MEMORY);
        return 0;
    }
    // A negative count is reported as lack of memory. Faces whose piece number is negative are
    // left out of every piece below.
    const int count = form_pieces(call, object, p, piece);
    if (count < 0) {
        fx_report(call.services, NO_MEMORY);
        return 0;
    }
    auto* info = work.array<PieceInfo>(count);
    auto* order = work.array<int>(faces);
    auto* seen = work.array<int>(points);
    if (work.failed()) {
        fx_report(call.services, NO_MEMORY);
        return 0;
    }

    // The faces in piece order.
    for (int f = 0; f < faces; ++f)
        if (piece[f] >= 0)
            ++info[piece[f]].faces;
    // This is a counting sort: the face counts become start offsets, then they are rebuilt while
    // order is filled. Pieces of 2, 3 and 1 faces start at 0, 2 and 5.
    for (int k = 0, at = 0; k < count; ++k) {
        info[k].first = at;
        at += info[k].faces;
        info[k].faces = 0;
    }
    for (int f = 0; f < faces; ++f)
        if (piece[f] >= 0) {
            PieceInfo& in = info[piece[f]];
            order[in.first + in.faces++] = f;
        }
    for (int i = 0; i < points; ++i)
        seen[i] = -1;
    Spread pieces;
    int used = 0;
    for (int k = 0; k < count; ++k) {
        if (!info[k].faces)
            continue;
        measure(object, order, info[k], seen, k, root);
        pieces.nearest = std::min(pieces.nearest, info[k].distance);
        pieces.farthest = std::max(pieces.farthest, info[k].distance);
        ++used;
    }
    // Farther pieces start later: one piece is placed among the objects.
    const Spread& spread = used > 1 ? pieces : objects;

    // move_piece skips points carrying 0x10, so the mark is cleared before any piece moves.
    for (int i = 0; i < object->point_count; ++i)
        object->point_marks[i] &= ~0x10;
    for (int k = 0; k < count; ++k) {
        if (!info[k].faces)
            continue;
        // Start times fall linearly with distance. With nearest 2, farthest 6, distance 4 and
        // delay 0.1, the time drops by 0.05.
        double time = p.time;
        if (spread.farthest > spread.nearest)
            time -=
                (info[k].distance - spread.nearest) / (spread.farthest - spread.nearest) * p.delay;
        // The flight is drawn before the time test, so every piece uses the same random numbers at
        // every frame.
        const PieceFlight flight = fly_piece(call.rand, p, info[k].shape, root, time);
        // Pieces whose time has not begun, or is not a number, stay joined and unmoved.
        if (!(time > 0))
            continue;
        const CutResult cut = cut_piece(call, object, piece, k);
        if (cut == CUT_NO_MEMORY)
            return 0;
        if (cut == CUT_DONE)
            move_piece(object, piece, k, info[k].shape, flight);
    }
    return 1;
}

} // namespace

int32_t fx_apply(const FxServices* services, Object* object, int32_t* fields, uint8_t flags,
                 uint16_t start, uint16_t end, uint16_t frame, uint16_t sub_frame)
{
    Params params;
    // Missing input or an inverted frame range leaves the objects untouched and still returns 1.
    if (!object || !fields || !read_params(fields, flags, start, end, frame, sub_frame, &params))
        return 1;
    Call call;
    call.services = services;
    // The sequence is seeded from the fields, so the draws repeat from frame to frame; the first
    // draw is discarded.
    call.rand.seed(uint32_t(params.seed));
    call.rand.next();
    const FxVec root = fx_vec(object->frame.origin);

    Spread objects;
    for (Object* o = object; o; o = fx_next_object(o, object)) {
        if (!o->point_count)
            continue;
        const double d = fx_length(point_centre(o) - root);
        objects.nearest = std::min(objects.nearest, d);
        objects.farthest = std::max(objects.farthest, d);
    }
    for (Object* o = object; o; o = fx_next_object(o, object))
        if (o->face_count && !shred_object(call, o, params, root, objects))
            return 0;
    return 1;
}

} // namespace shredder
