#include "modules/effects/particle/particle_geometry.h"

#include "core/kernel/crt_rand.h"
#include "core/model/object.h"
#include "modules/effects/framework/fx_blocks.h"
#include "modules/effects/framework/fx_entry.h"
#include "modules/effects/framework/fx_object.h"

#include <algorithm>
#include <cstring>

namespace particle {

const char* const TOO_MANY_FACES = "Particle F/X error: too many faces";
const char* const NO_MEMORY = "Particle F/X error: Not enough RAM";

namespace {

constexpr uint8_t WORK_MARK = 0x10; // the effects' temporary mark
constexpr uint8_t NEW_POINT = 0x0f;
constexpr uint8_t FREE_EDGE = 0x8f;
constexpr uint8_t NEW_EDGE = 0x0f;
constexpr uint8_t EMITTED_FACE = 0x1f;
constexpr uint8_t EDGE_UNSHADED = 0x80;
constexpr int COUNT_LIMIT = 32768;

// Hands out the slots of dropped elements in ascending order, then new
// slots after the old end.
class SlotCursor {
public:
    SlotCursor(const uint8_t* keep, int count) : keep_(keep), count_(count) {}
    int next()
    {
        while (at_ < count_ && keep_[at_])
            ++at_;
        return at_++;
    }

private:
    const uint8_t* keep_;
    int count_;
    int at_ = 0;
};

// Bits of the use maps: used by a marked face (points: by a dropped edge),
// used by an unmarked face (points: by a surviving edge).
constexpr uint8_t USED_MOVING = 1;
constexpr uint8_t USED_STAYING = 2;

bool kept(uint8_t use)
{
    return use == 0 || (use & USED_STAYING);
}

void replace(const FxServices* services, void** slot, void* fresh, uint32_t old_size)
{
    fx_free(services, *slot, old_size);
    *slot = fresh;
}

template <typename T> void replace(const FxServices* services, T*& slot, T* fresh, int old_count)
{
    void* old = slot;
    replace(services, &old, fresh, uint32_t(old_count * sizeof(T)));
    slot = fresh;
}

void replace_subgroup_faces(const FxServices* services, Subgroup* subgroup, uint16_t* faces,
                            int count)
{
    replace(services, subgroup->faces, faces, subgroup->face_count);
    subgroup->face_count = uint16_t(count);
    if (count == 0)
        subgroup->words[0] &= ~0x000f;
}

void clear_phong_when_all_edges_unshaded(Object* object)
{
    if (object->edge_count == 0)
        return;
    for (int e = 0; e < object->edge_count; ++e)
        if (!(object->edge_marks[e] & EDGE_UNSHADED))
            return;
    object->properties[PROPERTY_PHONG] &= ~1;
}

} // namespace

int detach_marked_faces(const FxServices* services, Object* object, Subgroup* subgroup)
{
    const int points = object->point_count, edges = object->edge_count, faces = object->face_count;
    FxBlocks work(services);
    auto* edge_use = work.array<uint8_t>(edges);
    auto* point_use = work.array<uint8_t>(points);
    if (work.failed()) {
        fx_report(services, NO_MEMORY);
        return 0;
    }
    int marked = 0;
    for (int f = 0; f < faces; ++f) {
        const bool moves = object->face_marks[f] & FACE_MOVES;
        marked += moves;
        for (uint16_t e : object->faces[f].e)
            if (e < edges)
                edge_use[e] |= moves ? USED_MOVING : USED_STAYING;
    }
    int kept_edges = 0, kept_points = 0;
    for (int e = 0; e < edges; ++e) {
        const bool keep = kept(edge_use[e]);
        kept_edges += keep;
        edge_use[e] = keep;
        for (uint16_t p : object->edges[e].p)
            if (p < points)
                point_use[p] |= keep ? USED_STAYING : USED_MOVING;
    }
    for (int p = 0; p < points; ++p) {
        point_use[p] = kept(point_use[p]);
        kept_points += point_use[p];
    }

    const int new_points = kept_points + 3 * marked, new_edges = kept_edges + 3 * marked;
    if (new_points >= COUNT_LIMIT || new_edges >= COUNT_LIMIT) {
        fx_report(services, TOO_MANY_FACES);
        return 0;
    }
    uint16_t* subgroup_faces = nullptr;
    const bool rebuild_subgroup = subgroup && subgroup->face_count != marked;
    if (marked == 0) {
        if (rebuild_subgroup)
            replace_subgroup_faces(services, subgroup, nullptr, 0);
        clear_phong_when_all_edges_unshaded(object);
        return 1;
    }

    auto* point_array = work.array<Vector>(new_points);
    auto* point_marks = work.array<uint8_t>(new_points);
    auto* edge_array = work.array<Edge>(new_edges);
    auto* edge_marks = work.array<uint8_t>(new_edges);
    auto* source = work.array<int>(new_points);
    auto* face_edges = work.array<Face>(marked);
    if (rebuild_subgroup)
        subgroup_faces = work.array<uint16_t>(marked);
    if (work.failed()) {
        fx_report(services, NO_MEMORY);
        return 0;
    }
    for (int p = 0; p < points; ++p)
        if (point_use[p]) {
            point_array[p] = object->points[p];
            point_marks[p] = object->point_marks[p];
            source[p] = p;
        }
    for (int e = 0; e < edges; ++e)
        if (edge_use[e]) {
            edge_array[e] = object->edges[e];
            edge_marks[e] = object->edge_marks[e];
        }
    SlotCursor point_slots(point_use, points), edge_slots(edge_use, edges);
    for (int f = 0, m = 0; f < faces; ++f) {
        if (!(object->face_marks[f] & FACE_MOVES))
            continue;
        int corners[3] = {};
        fx_face_corners(object, f, corners);
        int slot[3];
        for (int k = 0; k < 3; ++k) {
            slot[k] = point_slots.next();
            point_array[slot[k]] = object->points[corners[k]];
            point_marks[slot[k]] = NEW_POINT;
            source[slot[k]] = corners[k];
        }
        for (int k = 0; k < 3; ++k) {
            const int e = edge_slots.next();
            edge_array[e] = {{uint16_t(slot[k]), uint16_t(slot[(k + 1) % 3])}};
            edge_marks[e] = FREE_EDGE;
            face_edges[m].e[k] = uint16_t(e);
        }
        if (subgroup_faces)
            subgroup_faces[m] = uint16_t(f);
        ++m;
    }
    FxPointStates states;
    if (!fx_prepare_point_states(services, object, points, source, new_points, &states)) {
        fx_report(services, NO_MEMORY);
        return 0;
    }

    for (auto* block : {(void*)point_array, (void*)point_marks, (void*)edge_array,
                        (void*)edge_marks, (void*)subgroup_faces})
        work.keep(block);
    replace(services, object->points, point_array, points);
    replace(services, object->point_marks, point_marks, points);
    replace(services, object->edges, edge_array, edges);
    replace(services, object->edge_marks, edge_marks, edges);
    object->point_count = uint16_t(new_points);
    object->edge_count = uint16_t(new_edges);
    for (int f = 0, m = 0; f < faces; ++f)
        if (object->face_marks[f] & FACE_MOVES)
            object->faces[f] = face_edges[m++];
    if (rebuild_subgroup)
        replace_subgroup_faces(services, subgroup, subgroup_faces, marked);
    fx_commit_point_states(services, &states);
    clear_phong_when_all_edges_unshaded(object);
    return 1;
}

int emit_faces(const FxServices* services, Object* object, Subgroup* subgroup, int* candidates,
               int candidate_count, int count, int32_t seed)
{
    const int points = object->point_count, edges = object->edge_count, faces = object->face_count;
    const int new_points = points + 3 * count, new_edges = edges + 3 * count,
              new_faces = faces + count;
    if (new_points >= COUNT_LIMIT || new_edges >= COUNT_LIMIT || new_faces >= COUNT_LIMIT) {
        fx_report(services, TOO_MANY_FACES);
        return 0;
    }

    // The first `count` candidates after a partial shuffle are copied.
    CrtRand rand((uint32_t(seed) * 257u) ^ 0x3281u);
    for (int i = 0; i < count; ++i) {
        const int j = std::min(int(rand.next() * double(candidate_count - i) / 32768.0 + i),
                               candidate_count - 1);
        std::swap(candidates[i], candidates[j]);
    }

    FxBlocks work(services);
    auto* point_array = work.array<Vector>(new_points);
    auto* point_marks = work.array<uint8_t>(new_points);
    auto* edge_array = work.array<Edge>(new_edges);
    auto* edge_marks = work.array<uint8_t>(new_edges);
    auto* face_array = work.array<Face>(new_faces);
    auto* face_marks = work.array<uint8_t>(new_faces);
    auto* source = work.array<int>(new_points);
    uint8_t* colours[3] = {};
    uint8_t* const old_colours[3] = {object->face_colors, object->face_reflects,
                                     object->face_filters};
    for (int k = 0; k < 3; ++k)
        if (old_colours[k])
            colours[k] = work.array<uint8_t>(3 * new_faces);
    uint16_t* subgroup_faces = subgroup ? work.array<uint16_t>(count) : nullptr;
    if (work.failed()) {
        fx_report(services, NO_MEMORY);
        return 0;
    }

    for (int p = 0; p < points; ++p) {
        point_array[p] = object->points[p];
        point_marks[p] = object->point_marks[p] & ~WORK_MARK;
        source[p] = p;
    }
    for (int e = 0; e < edges; ++e) {
        edge_array[e] = object->edges[e];
        edge_marks[e] = object->edge_marks[e] & ~WORK_MARK;
    }
    for (int f = 0; f < faces; ++f) {
        face_array[f] = object->faces[f];
        face_marks[f] = object->face_marks[f] & ~WORK_MARK;
    }
    for (int k = 0; k < 3; ++k)
        if (colours[k])
            std::memcpy(colours[k], old_colours[k], std::size_t(3 * faces));
    for (int i = 0; i < count; ++i) {
        const int from = candidates[i];
        int corners[3] = {};
        fx_face_corners(object, from, corners);
        const int p = points + 3 * i, e = edges + 3 * i, f = faces + i;
        for (int k = 0; k < 3; ++k) {
            point_array[p + k] = object->points[corners[k]];
            point_marks[p + k] = NEW_POINT;
            source[p + k] = corners[k];
            edge_array[e + k] = {{uint16_t(p + k), uint16_t(p + (k + 1) % 3)}};
            edge_marks[e + k] = NEW_EDGE;
            face_array[f].e[k] = uint16_t(e + k);
        }
        face_marks[f] = EMITTED_FACE;
        for (int k = 0; k < 3; ++k)
            if (colours[k])
                std::memcpy(colours[k] + 3 * f, old_colours[k] + 3 * from, 3);
        if (subgroup_faces)
            subgroup_faces[i] = uint16_t(f);
    }
    FxPointStates states;
    if (!fx_prepare_point_states(services, object, points, source, new_points, &states)) {
        fx_report(services, NO_MEMORY);
        return 0;
    }

    for (auto* block : {(void*)point_array, (void*)point_marks, (void*)edge_array,
                        (void*)edge_marks, (void*)face_array, (void*)face_marks, (void*)colours[0],
                        (void*)colours[1], (void*)colours[2], (void*)subgroup_faces})
        work.keep(block);
    replace(services, object->points, point_array, points);
    replace(services, object->point_marks, point_marks, points);
    replace(services, object->edges, edge_array, edges);
    replace(services, object->edge_marks, edge_marks, edges);
    replace(services, object->faces, face_array, faces);
    replace(services, object->face_marks, face_marks, faces);
    if (colours[0])
        replace(services, object->face_colors, colours[0], 3 * faces);
    if (colours[1])
        replace(services, object->face_reflects, colours[1], 3 * faces);
    if (colours[2])
        replace(services, object->face_filters, colours[2], 3 * faces);
    object->point_count = uint16_t(new_points);
    object->edge_count = uint16_t(new_edges);
    object->face_count = uint16_t(new_faces);
    if (subgroup)
        replace_subgroup_faces(services, subgroup, subgroup_faces, count);
    fx_commit_point_states(services, &states);
    return 1;
}

} // namespace particle
