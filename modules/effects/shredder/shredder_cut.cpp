/*
 * Frees one piece of an object so that it can move alone, then moves it. cut_piece tags each edge
 * and point by whether piece faces, other faces or both use it. Shared ones get appended copies,
 * and the piece's faces and piece-only edges are pointed at those copies. move_piece then
 * transforms each point reached through the piece's faces once, and the 0x10 mark skips points it
 * has already moved. The cut must come first, or moving the piece would drag the rest's shared
 * points along.
 */
#include "modules/effects/shredder/shredder_cut.h"

#include "core/model/object.h"
#include "modules/effects/framework/fx_blocks.h"
#include "modules/effects/framework/fx_entry.h"
#include "modules/effects/framework/fx_object.h"

namespace shredder {

const char* const NO_MEMORY = "Shredder F/X error: Not enough RAM";

namespace {

// Which side uses an edge or a point: the piece, the rest, or both.
constexpr uint8_t PIECE = 1;
constexpr uint8_t REST = 2;
constexpr uint8_t SHARED = PIECE | REST;

constexpr uint8_t ALL_VIEWS = 0x0f; // new points and edges show in every view
constexpr uint8_t MOVED = 0x10;
constexpr uint8_t KEPT_EDGE_BITS = 0xc0; // the bits that files keep

// Only the first overflow of an apply call is reported; later overflowing pieces are skipped
// silently.
void tell_too_many(Call& call, const char* text)
{
    if (!call.told_too_many)
        fx_report(call.services, text);
    call.told_too_many = true;
}

} // namespace

CutResult cut_piece(Call& call, Object* object, const int* piece, int number)
{
    const int points = object->point_count, edges = object->edge_count, faces = object->face_count;
    FxBlocks scratch(call.services);
    auto* edge_side = scratch.array<uint8_t>(edges);
    auto* point_side = scratch.array<uint8_t>(points);
    auto* point_copy = scratch.array<int>(points);
    auto* edge_copy = scratch.array<int>(edges);
    if (scratch.failed()) {
        fx_report(call.services, " error initializing scratch data");
        return CUT_SKIPPED;
    }
    // An edge gets PIECE from faces numbered `number`, REST from any other face, and SHARED when
    // both use it; out-of-range edge indices are ignored.
    for (int f = 0; f < faces; ++f)
        for (uint16_t e : object->faces[f].e)
            if (e < edges)
                edge_side[e] |= piece[f] == number ? PIECE : REST;
    int shared_points = 0, shared_edges = 0;
    for (int e = 0; e < edges; ++e) {
        shared_edges += edge_side[e] == SHARED;
        // Edges of no face belong to the rest of the object.
        const uint8_t side = edge_side[e] ? edge_side[e] : REST;
        for (uint16_t p : object->edges[e].p)
            if (p < points)
                point_side[p] |= side;
    }
    for (int p = 0; p < points; ++p)
        shared_points += point_side[p] == SHARED;
    // Nothing shared means the piece is already separate, so the object is left untouched and the
    // piece may still move.
    if (shared_points == 0 && shared_edges == 0)
        return CUT_DONE;
    const int new_points = points + shared_points, new_edges = edges + shared_edges;
    if (new_points > MAX_ELEMENTS || new_edges > MAX_ELEMENTS) {
        tell_too_many(call, new_points > MAX_ELEMENTS ? "Too many points" : "Too many edges");
        return CUT_SKIPPED;
    }

    FxBlocks blocks(call.services);
    FxPointEdgeArrays made;
    if (!fx_take_point_edge_arrays(blocks, new_points, new_edges, &made)) {
        fx_report(call.services, NO_MEMORY);
        return CUT_NO_MEMORY;
    }
    // Original points keep their index, and each shared point's copy takes the next slot from
    // `points` on; point_copy gives the index the piece uses.
    int next = points;
    for (int p = 0; p < points; ++p) {
        made.points[p] = object->points[p];
        made.point_marks[p] = object->point_marks[p];
        made.source[p] = p;
        point_copy[p] = p;
        if (point_side[p] == SHARED) {
            point_copy[p] = next;
            made.points[next] = object->points[p];
            made.point_marks[next] = ALL_VIEWS;
            made.source[next++] = p;
        }
    }
    // The piece's own edges and the copies of shared ones use the copies of
    // shared points.
    const auto piece_edge = [&](const Edge& e) {
        return Edge{{uint16_t(e.p[0] < points ? point_copy[e.p[0]] : e.p[0]),
                     uint16_t(e.p[1] < points ? point_copy[e.p[1]] : e.p[1])}};
    };
    // Shared edges stay as they are for the rest, and their copies are appended and use the copied
    // points. With 10 edges, the first shared edge's copy is edge 10.
    next = edges;
    for (int e = 0; e < edges; ++e) {
        made.edges[e] = edge_side[e] == PIECE ? piece_edge(object->edges[e]) : object->edges[e];
        made.edge_marks[e] = object->edge_marks[e];
        edge_copy[e] = e;
        if (edge_side[e] == SHARED) {
            edge_copy[e] = next;
            made.edges[next] = piece_edge(object->edges[e]);
            made.edge_marks[next++] = uint8_t((object->edge_marks[e] & KEPT_EDGE_BITS) | ALL_VIEWS);
        }
    }
    FxPointStates states;
    // This is prepared before the arrays are put on the object, so running out of memory here
    // leaves the object as it was.
    if (!fx_prepare_point_states(call.services, object, points, made.source, new_points, &states)) {
        fx_report(call.services, NO_MEMORY);
        return CUT_NO_MEMORY;
    }

    fx_put_point_edge_arrays(call.services, blocks, object, made);
    // Only the piece's faces are renumbered; `e < edges` uses the old edge count, so every old
    // edge maps through edge_copy.
    for (int f = 0; f < faces; ++f)
        if (piece[f] == number)
            for (uint16_t& e : object->faces[f].e)
                if (e < edges)
                    e = uint16_t(edge_copy[e]);
    fx_commit_point_states(call.services, &states);
    return CUT_DONE;
}

// Each point is turned about the centre, scaled, moved back and shifted by the displacement; MOVED
// stops a point reached through several edges from moving twice.
void move_piece(Object* object, const int* piece, int number, const PieceShape& shape,
                const PieceFlight& flight)
{
    const FxRotation turn = fx_rotation(flight.axis, flight.angle);
    for (int f = 0; f < object->face_count; ++f) {
        if (piece[f] != number)
            continue;
        for (uint16_t e : object->faces[f].e) {
            if (e >= object->edge_count)
                continue;
            for (uint16_t p : object->edges[e].p) {
                if (p >= object->point_count || (object->point_marks[p] & MOVED))
                    continue;
                const FxVec from = fx_vec(object->points[p]) - shape.centre;
                object->points[p] = fx_vector(shape.centre + flight.scale * fx_rotate(turn, from) +
                                              flight.displacement);
                object->point_marks[p] |= MOVED;
            }
        }
    }
}

} // namespace shredder
