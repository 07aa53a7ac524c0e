/*
 * Turns the sphere elements of one hierarchy into a triangle mesh in its target object. set_up
 * picks the target, caches each sphere's centre, field radius and strength, and sizes a cube grid
 * around them; polygonize must follow it, allocating the visited bitmap, seeding one walk per
 * element and trimming or discarding the result. Each walk drains a ring-buffer queue of cubes:
 * contour_cube evaluates the eight corners, contours the six faces, enqueues the neighbours across
 * contoured faces and fans the joined polygons into triangles. Past the size limit a renderer run
 * unifies the mesh or moves it into child pieces, which discard removes again on failure.
 */
#include "geometry/mesh/blob_mesher.h"

#include "core/kernel/memory.h"
#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "core/model/object_geometry.h"
#include "geometry/mesh/blob_field.h"
#include "geometry/mesh/unify.h"

#include <cmath>
#include <cstring>

namespace {

// The six cube faces, each by its four corners in cyclic order, and the
// direction of the neighbouring cube across it.
struct CubeFace {
    // Corner numbers use bit 0 for +i, bit 1 for +j and bit 2 for +k, as corners() builds them;
    // each face lists the four corners that share one fixed bit.
    int corner[4];
    int di, dj, dk;
};
constexpr CubeFace CUBE_FACES[6] = {
    {{0, 2, 6, 4}, -1, 0, 0}, {{1, 5, 7, 3}, 1, 0, 0},  {{0, 4, 5, 1}, 0, -1, 0},
    {{2, 3, 7, 6}, 0, 1, 0},  {{0, 1, 3, 2}, 0, 0, -1}, {{4, 6, 7, 5}, 0, 0, 1},
};

// A contour point on one face edge; entering is true when that edge, in the face's ring order,
// runs from an outside corner to an inside one.
struct Crossing {
    float p[3];
    bool entering;
};

// Exact comparison works because both faces sharing a cube edge interpolate from the same corner
// values, and blob_crossing gives the same bits for either corner order.
bool same_point(const float a[3], const float b[3])
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Every segment runs from its entering crossing to its leaving one; the chaining in contour_cube
// relies on this start and end order.
void emit(const Crossing& x, const Crossing& y, BlobSegment* segment)
{
    const Crossing& from = x.entering ? x : y;
    const Crossing& to = x.entering ? y : x;
    std::memcpy(segment->start, from.p, sizeof segment->start);
    std::memcpy(segment->end, to.p, sizeof segment->end);
}

// The first sphere in next_in_hierarchy order from root, which becomes the target; null when the
// hierarchy has none.
Object* first_sphere(Object* root)
{
    for (Object* o = root; o; o = next_in_hierarchy(o)) {
        if (object_shape(o) == SHAPE_SPHERE)
            return o;
    }
    return nullptr;
}

} // namespace

void blob_crossing(const BlobCorner& p, const BlobCorner& q, float out[3])
{
    // Interpolates from the higher-valued corner toward the lower one by t = high / (high - low):
    // with 0.3 and -0.1, t = 0.75, three quarters of the way. The values must have opposite signs,
    // or t leaves 0..1 or divides by zero.
    const BlobCorner& low = q.value >= p.value ? p : q;  // the corner moved from
    const BlobCorner& high = q.value >= p.value ? q : p; // the corner measured from
    const double t = double(high.value) / (double(high.value) - double(low.value));
    for (int a = 0; a < 3; a++)
        out[a] = float(double(high.p[a]) + (double(low.p[a]) - double(high.p[a])) * t);
}

int contour_blob_face(const BlobMesher& mesher, const BlobCorner* a, const BlobCorner* b,
                      const BlobCorner* c, const BlobCorner* d, BlobSegment segments[2])
{
    const BlobCorner* ring[5] = {a, b, c, d, a};
    Crossing crossings[4];
    int count = 0;
    for (int e = 0; e < 4; e++) {
        const BlobCorner& p = *ring[e];
        const BlobCorner& q = *ring[e + 1];
        // Only strictly opposite signs make a crossing, so a corner at exactly zero starts none;
        // any total other than 2 or 4 gives no segment.
        if (!(double(p.value) * double(q.value) < 0.0))
            continue;
        blob_crossing(p, q, crossings[count].p);
        crossings[count].entering = blob_inside(q.value);
        count++;
    }
    if (count == 2) {
        emit(crossings[0], crossings[1], &segments[0]);
        return 1;
    }
    if (count != 4)
        return 0;
    // Two ways to pair four crossings; the field at the face centre decides
    // whether the inside regions of the face connect through the middle.
    float centre[3];
    // The face centre is the mean of its four corners, summed in double.
    for (int axis = 0; axis < 3; axis++)
        centre[axis] = float((double(a->p[axis]) + b->p[axis] + c->p[axis] + d->p[axis]) / 4.0);
    const bool centre_inside = mesher.field(centre) >= 0.0;
    // Matching sides pair crossing 0 with 3 and 1 with 2; otherwise 0 pairs with 1 and 2 with 3.
    if (centre_inside == crossings[0].entering) {
        emit(crossings[1], crossings[2], &segments[0]);
        emit(crossings[3], crossings[0], &segments[1]);
    } else {
        emit(crossings[0], crossings[1], &segments[0]);
        emit(crossings[2], crossings[3], &segments[1]);
    }
    return 2;
}

BlobMesher::BlobMesher(Object* root, BlobEditor* editor) : root_(root), editor_(editor) {}

BlobMesher::~BlobMesher()
{
    mem_free(elements_, 0);
    mem_free(visited_, 0);
    mem_free(queue_, 0);
}

// Sums strength * (1 - d²/r²)² over the elements whose field radius reaches p, minus
// BLOB_THRESHOLD; strength 1 at half the radius adds 0.75² = 0.5625. A point outside every radius
// gets -1 whatever the threshold.
double BlobMesher::field(const float p[3]) const
{
    float sum = 0.0f;
    bool any = false;
    for (int n = 0; n < element_count_; n++) {
        const BlobElement& e = elements_[n];
        const double dx = e.centre[0] - p[0];
        const double dy = e.centre[1] - p[1];
        const double dz = e.centre[2] - p[2];
        const float d2 = float(dx * dx + dy * dy + dz * dz);
        if (e.radius * e.radius > d2) {
            const float r2 = float(e.radius * e.radius);
            const double t = 1.0 - double(d2) / r2;
            sum += e.strength * float(t * t);
            any = true;
        }
    }
    return any ? double(sum) - BLOB_THRESHOLD : -1.0;
}

BlobResult BlobMesher::set_up()
{
    if (!root_)
        return BLOB_NO_ELEMENT;
    Object* sphere = first_sphere(root_);
    // With no sphere the target is still set, to the root, before the failure returns.
    target_ = sphere ? sphere : root_;
    if (!sphere)
        return BLOB_NO_ELEMENT;

    // Display runs use the editor's density, 5 when it is unset or not positive; renderer runs use
    // the target's own blob density or BLOB_DEFAULT_DENSITY.
    if (editor_)
        density_ = editor_->mesh_density && *editor_->mesh_density > 0 ? *editor_->mesh_density : 5;
    else
        density_ =
            target_->blob && target_->blob->density ? target_->blob->density : BLOB_DEFAULT_DENSITY;

    element_count_ = 0;
    for (Object* o = root_; o; o = next_in_hierarchy(o))
        element_count_ += object_shape(o) == SHAPE_SPHERE;
    // One cleared element per sphere; at least one exists, since a sphere was found above.
    elements_ = static_cast<BlobElement*>(
        mem_alloc(sizeof(BlobElement) * std::size_t(element_count_), MEMF_CLEAR));
    if (!elements_) {
        error_no_memory();
        return BLOB_NO_MEMORY;
    }

    double low[3] = {}, high[3] = {}, sum = 0.0;
    int n = 0;
    for (Object* o = root_; o; o = next_in_hierarchy(o)) {
        if (object_shape(o) != SHAPE_SPHERE)
            continue;
        BlobElement& e = elements_[n];
        e.centre[0] = o->frame.origin.x;
        e.centre[1] = o->frame.origin.y;
        e.centre[2] = o->frame.origin.z;
        e.radius = o->size.x;
        e.strength = blob_strength(o);
        // Each element pads the box by 1 + radius + 20, rounded to float, on every side. The mean
        // of 1 + radius divided by the density is the cube edge: radii 4 and 9 at density 5 give
        // (5 + 10) / 2 / 5 = 1.5.
        const double a = 1.0 + e.radius;
        sum += a;
        const double m = float(a + 20.0);
        for (int axis = 0; axis < 3; axis++) {
            const double lo = e.centre[axis] - m, hi = e.centre[axis] + m;
            // n == 0 starts the box at the first element instead of the zeroed bounds.
            if (n == 0 || lo < low[axis])
                low[axis] = lo;
            if (n == 0 || hi > high[axis])
                high[axis] = hi;
        }
        n++;
    }
    step_ = sum / element_count_ / density_;
    // A zero, negative or non-finite step, as from a radius at or below -1 or a NaN, cannot size a
    // grid and is reported as no usable element.
    if (!(step_ > 0.0) || !std::isfinite(step_))
        return BLOB_NO_ELEMENT;
    // Sizes in 64 bits and capped: a fine density over a wide scene would
    // otherwise wrap the cube numbers or ask for gigabytes of visited bits.
    int64_t cubes = 1;
    for (int axis = 0; axis < 3; axis++) {
        // Cells per axis, truncated: one sphere of radius 4 at density 5 pads by 25 on each side,
        // so the extent is 50, the step 1 and the axis 51 cells.
        const double cells = (high[axis] - low[axis]) / step_ + 1.0;
        if (!(cells < double(BLOB_MAX_GRID_AXIS))) {
            // An axis at or past its cap pushes the total over the cube cap, so the user sees one
            // refusal.
            cubes = BLOB_MAX_GRID_CUBES + 1;
            break;
        }
        size_[axis] = int32_t(cells);
        origin_[axis] = low[axis];
        cubes *= size_[axis];
    }
    if (cubes > BLOB_MAX_GRID_CUBES) {
        error_message("The blob mesh grid is too large: lower the mesh density.");
        return BLOB_GRID_TOO_LARGE;
    }
    return BLOB_OK;
}

void BlobMesher::corners(const BlobCube& cube, BlobCorner out[8]) const
{
    for (int c = 0; c < 8; c++) {
        // Corner c sits at grid point (i + bit 0, j + bit 1, k + bit 2); corner fields are
        // evaluated afresh for each cube.
        const int32_t g[3] = {cube.i + (c & 1), cube.j + (c >> 1 & 1), cube.k + (c >> 2 & 1)};
        for (int axis = 0; axis < 3; axis++)
            out[c].p[axis] = float(origin_[axis] + step_ * g[axis]);
        out[c].value = float(field(out[c].p));
    }
}

bool BlobMesher::visit(int32_t i, int32_t j, int32_t k)
{
    // Row-major cube number in 64 bits, since up to 2^31 cubes are allowed; its flag is bit n & 31
    // of word n >> 5.
    const int64_t n = i + int64_t(j) * size_[0] + int64_t(k) * size_[0] * size_[1];
    uint32_t& word = visited_[n >> 5];
    const uint32_t bit = uint32_t(1) << (n & 31);
    if (word & bit)
        return false;
    word |= bit;
    return true;
}

bool BlobMesher::push(int32_t i, int32_t j, int32_t k)
{
    // A full ring doubles, starting at 1024 entries, and is copied out in queue order so the head
    // restarts at 0. When the allocation fails the queue is left as it was.
    if (queue_count_ == queue_capacity_) {
        const int64_t capacity = queue_capacity_ ? queue_capacity_ * 2 : 1024;
        auto* grown =
            static_cast<BlobCube*>(mem_alloc(sizeof(BlobCube) * std::size_t(capacity), 0));
        if (!grown)
            return false;
        for (int64_t n = 0; n < queue_count_; n++)
            grown[n] = queue_[(queue_head_ + n) % queue_capacity_];
        mem_free(queue_, 0);
        queue_ = grown;
        queue_capacity_ = capacity;
        queue_head_ = 0;
    }
    queue_[(queue_head_ + queue_count_) % queue_capacity_] = BlobCube{i, j, k};
    queue_count_++;
    return true;
}

void BlobMesher::clear_queue()
{
    // Keeps the buffer, which the destructor frees, so no cubes of a failed walk linger.
    queue_head_ = 0;
    queue_count_ = 0;
}

BlobResult BlobMesher::polygonize()
{
    if (!target_)
        return BLOB_NO_ELEMENT;
    const int64_t cubes = int64_t(size_[0]) * size_[1] * size_[2];
    // One visited bit per cube, rounded up to whole 32-bit words, allocated fresh for each run and
    // freed before it returns.
    visited_words_ = (cubes + 31) / 32;
    visited_ = static_cast<uint32_t*>(
        mem_alloc(sizeof(uint32_t) * std::size_t(visited_words_), MEMF_CLEAR));
    // A run counts as complete until a walk starts: a hierarchy whose
    // elements give no seed must still lose its pending marks, or the display
    // would mesh it again at every idle step.
    set_complete(1);
    // The geometry array routines tell the user of their own failures.
    BlobResult result = BLOB_OK;
    if (!visited_) {
        error_no_memory();
        result = BLOB_NO_MEMORY;
    } else if (!pad_geometry_arrays(target_)) {
        result = BLOB_NO_MEMORY;
    }
    for (Object* e = root_; e && result == BLOB_OK; e = next_in_hierarchy(e)) {
        if (object_shape(e) != SHAPE_SPHERE)
            continue;
        // The seed search starts in the cube holding the element's centre and steps along +i. An
        // all-outside cube ends it without a seed, an all-inside cube moves on, and the first
        // mixed cube starts a walk.
        int32_t cell[3];
        bool inside_grid = true;
        const double centre[3] = {e->frame.origin.x, e->frame.origin.y, e->frame.origin.z};
        for (int axis = 0; axis < 3; axis++) {
            const double c = (centre[axis] - origin_[axis]) / step_;
            inside_grid = inside_grid && c >= 0.0 && c < size_[axis];
            cell[axis] = inside_grid ? int32_t(c) : 0;
        }
        while (inside_grid && cell[0] < size_[0]) {
            BlobCorner c[8];
            corners(BlobCube{cell[0], cell[1], cell[2]}, c);
            int inside = 0;
            for (const BlobCorner& corner : c)
                inside += blob_inside(corner.value);
            if (inside == 0)
                break; // the element gives no seed
            if (inside < 8) {
                result = walk(cell[0], cell[1], cell[2]);
                // A failed walk leaves cubes queued; they are cleared, and the non-OK result ends
                // the loop over elements.
                if (result != BLOB_OK)
                    clear_queue();
                break;
            }
            cell[0]++;
        }
        // Only display runs clear an element's pending mark, and only while the meshes-current
        // flag is 1 after its walk; renderer runs leave the marks alone.
        if (result == BLOB_OK && editor_ && editor_->meshing_complete && *editor_->meshing_complete)
            e->state_flags &= ~STATE_FLAG_BLOB_PENDING;
    }
    mem_free(visited_, 0);
    visited_ = nullptr;
    if (result == BLOB_OK && !trim_geometry_arrays(target_))
        result = BLOB_NO_MEMORY;
    if (result != BLOB_OK)
        discard();
    return result;
}

void BlobMesher::discard()
{
    // No mesh rather than a holed one: the pieces and the partial mesh go.
    const ObjectEditorHooks* hooks = editor_ ? editor_->hooks : nullptr;
    // Pieces are appended at the tail of the target's children, so the last pieces_ children are
    // removed from the tail back.
    for (; pieces_ > 0; pieces_--) {
        Object* piece = node_object(target_->children.tailpred);
        list_remove(&piece->node);
        free_object(piece, hooks);
    }
    free_object_geometry(target_, hooks);
}

BlobResult BlobMesher::walk(int32_t i, int32_t j, int32_t k)
{
    // A seed cube that an earlier walk already visited returns at once.
    if (!visit(i, j, k))
        return BLOB_OK;
    if (!push(i, j, k)) {
        error_no_memory();
        return BLOB_NO_MEMORY;
    }
    while (queue_count_ > 0) {
        if (editor_) {
            // The meshes-current flag stays 0 while cubes remain, so an interruption leaves it 0
            // for the next idle step.
            set_complete(0);
            cube_counter_++;
            // The counter starts at -1, so the test runs at the first cube and at every 32nd after
            // it; on a stop the queue is left for polygonize to clear.
            if (cube_counter_ % BLOB_INTERRUPT_EVERY == 0 && editor_->check_interrupt &&
                editor_->check_interrupt(editor_->context) == 1)
                return BLOB_INTERRUPTED;
        }
        const BlobCube cube = queue_[queue_head_];
        queue_head_ = (queue_head_ + 1) % queue_capacity_;
        queue_count_--;
        if (BlobResult r = contour_cube(cube); r != BLOB_OK)
            return r;
        const Object* t = target_;
        // Checked after each cube: a display run stops this walk and keeps the mesh as far as it
        // got, while a renderer run calls size_limit. Back under the limit, over_limit_ resets, so
        // the next overflow unifies first again.
        if (t->point_count > BLOB_SIZE_LIMIT || t->edge_count > BLOB_SIZE_LIMIT ||
            t->face_count > BLOB_SIZE_LIMIT) {
            if (editor_) {
                // The display mesh stays as far as it got.
                set_complete(1);
                clear_queue();
                return BLOB_OK;
            }
            if (BlobResult r = size_limit(); r != BLOB_OK)
                return r;
        } else {
            over_limit_ = false;
        }
    }
    set_complete(1);
    return BLOB_OK;
}

BlobResult BlobMesher::contour_cube(const BlobCube& cube)
{
    BlobCorner c[8];
    corners(cube, c);
    BlobSegment segments[12];
    int count = 0;
    // A face gives at most two segments, so a cube gives at most twelve. Each face with a contour
    // also enqueues the cube across it when that cube lies in the grid and is unvisited.
    for (const CubeFace& face : CUBE_FACES) {
        const int made =
            contour_blob_face(*this, &c[face.corner[0]], &c[face.corner[1]], &c[face.corner[2]],
                              &c[face.corner[3]], &segments[count]);
        if (!made)
            continue;
        count += made;
        const int32_t n[3] = {cube.i + face.di, cube.j + face.dj, cube.k + face.dk};
        // visit marks the neighbour before it is pushed, so a cube enters the queue at most once.
        if (n[0] >= 0 && n[0] < size_[0] && n[1] >= 0 && n[1] < size_[1] && n[2] >= 0 &&
            n[2] < size_[2] && visit(n[0], n[1], n[2]) && !push(n[0], n[1], n[2])) {
            error_no_memory();
            return BLOB_NO_MEMORY;
        }
    }

    // Join the segments into closed polygons and fan each into triangles.
    const bool even = ((cube.i + cube.j + cube.k) & 1) == 0;
    const float* polygon[12];
    int m = 0;
    for (int s = 0; s < count; s++) {
        polygon[m++] = segments[s].start;
        int next = -1;
        // A later segment that starts where this one ends is swapped into the next slot, so the
        // chain is followed in order; when there is none, the polygon closes.
        for (int t = s + 1; t < count && next < 0; t++) {
            if (same_point(segments[t].start, segments[s].end))
                next = t;
        }
        if (next >= 0) {
            if (next != s + 1) {
                const BlobSegment swap = segments[s + 1];
                segments[s + 1] = segments[next];
                segments[next] = swap;
            }
            continue;
        }
        // Closed: the vertices point into segments, which stay put from here.
        if (m >= 3) {
            const int first = even ? 1 : 0;
            const int from = even ? 2 : 1;
            const int to = even ? m - 1 : m - 2;
            for (int q = from; q <= to; q++) {
                const float* corner[3] = {polygon[first], polygon[q], polygon[(q + 1) % m]};
                int p[3];
                for (int v = 0; v < 3; v++) {
                    const Vector point{corner[v][0], corner[v][1], corner[v][2]};
                    // Every triangle adds three new points, so the mesh stays a triangle soup
                    // until it is unified.
                    p[v] = add_point(target_, &point);
                }
                // Each edge is added only when the step before it succeeded; a negative index
                // anywhere ends the cube with no memory.
                const int ab = p[2] >= 0 ? add_edge(target_, p[0], p[1]) : -1;
                const int bc = ab >= 0 ? add_edge(target_, p[1], p[2]) : -1;
                const int ac = bc >= 0 ? add_edge(target_, p[0], p[2]) : -1;
                if (p[0] < 0 || p[1] < 0 || ac < 0 || add_face(target_, ab, bc, ac) < 0)
                    return BLOB_NO_MEMORY; // told by the array routines
            }
        }
        m = 0;
    }
    return BLOB_OK;
}

// The first overflow unifies the trimmed mesh to shrink it. If the next cube is still over the
// limit, the whole mesh moves into a child piece instead. Either way the arrays are padded again
// for further cubes.
BlobResult BlobMesher::size_limit()
{
    if (!trim_geometry_arrays(target_))
        return BLOB_NO_MEMORY; // told by the array routines
    if (over_limit_) {
        if (BlobResult r = split_off(); r != BLOB_OK)
            return r;
    } else if (!unify_object(target_, nullptr)) {
        error_no_memory();
        return BLOB_NO_MEMORY;
    }
    if (!pad_geometry_arrays(target_))
        return BLOB_NO_MEMORY;
    over_limit_ = true;
    return BLOB_OK;
}

BlobResult BlobMesher::split_off()
{
    Object* piece = new_object();
    if (!piece) {
        error_no_memory();
        return BLOB_NO_MEMORY;
    }
    // The piece gets its own copy of the target's maps; when that copy fails the empty piece is
    // freed.
    if (!copy_map_list(&piece->maps, &target_->maps)) {
        free_object(piece, nullptr);
        error_no_memory();
        return BLOB_NO_MEMORY;
    }
    Object* t = target_;
    // The piece renders like the rest of the blob.
    std::memcpy(piece->color, t->color, sizeof piece->color);
    std::memcpy(piece->reflect, t->reflect, sizeof piece->reflect);
    std::memcpy(piece->filter, t->filter, sizeof piece->filter);
    std::memcpy(piece->specular, t->specular, sizeof piece->specular);
    std::memcpy(piece->properties, t->properties, sizeof piece->properties);
    piece->fog_length = t->fog_length;
    // The geometry arrays change owner: the piece takes the pointers, and the target is left empty
    // with zero counts, so the walk goes on into a fresh mesh.
    piece->point_count = t->point_count;
    piece->edge_count = t->edge_count;
    piece->face_count = t->face_count;
    piece->points = t->points;
    piece->edges = t->edges;
    piece->faces = t->faces;
    piece->point_marks = t->point_marks;
    piece->edge_marks = t->edge_marks;
    piece->face_marks = t->face_marks;
    piece->face_colors = t->face_colors;
    piece->face_reflects = t->face_reflects;
    piece->face_filters = t->face_filters;
    t->point_count = t->edge_count = t->face_count = 0;
    t->points = nullptr;
    t->edges = nullptr;
    t->faces = nullptr;
    t->point_marks = t->edge_marks = t->face_marks = nullptr;
    t->face_colors = t->face_reflects = t->face_filters = nullptr;
    // Appended as the target's last child, which discard relies on when it removes pieces from the
    // tail.
    piece->parent = t;
    list_add_tail(&t->children, &piece->node);
    pieces_++;
    return BLOB_OK;
}
