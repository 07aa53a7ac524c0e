// The blob mesher: a surface-following cube polygonizer. From a seed cube on
// the surface of each element it walks from cube to neighbouring cube across
// the faces the surface crosses, contours each cube face by linear
// interpolation, joins the face segments of a cube into closed polygons and
// fans each polygon into triangles. The result is a triangle soup (three new
// points per triangle) in the hierarchy's target object.
#pragma once

#include <cstdint>

struct Object;
struct ObjectEditorHooks;

// What the mesher needs of the editor whose display it meshes for. Renderers
// mesh without one (null): then the density comes from the hierarchy and the
// run cannot be interrupted. The two fields point into the editor's own
// state (C3DEditor: blobMeshDensity and blobsDirty).
struct BlobEditor {
    const int* mesh_density = nullptr;        // perspective-view density, 1..32767; 0 means 5
    int* meshing_complete = nullptr;          // 1 when the blob meshes are current
    const ObjectEditorHooks* hooks = nullptr; // the editor's object hooks, may be null
    // Asked at the first cube of a walk and every 32nd after it; 1 stops the
    // run (a key or mouse button is waiting).
    int (*check_interrupt)(void* context) = nullptr;
    void* context = nullptr;
};

// More than this many points, edges or faces ends a cube over the size limit.
constexpr int BLOB_SIZE_LIMIT = 25000;
// The interruption test runs once per this many cubes.
constexpr int BLOB_INTERRUPT_EVERY = 32;
// Largest grid accepted, in cubes (a visited bit each) and per axis.
constexpr int64_t BLOB_MAX_GRID_CUBES = int64_t(1) << 31;
constexpr int64_t BLOB_MAX_GRID_AXIS = int64_t(1) << 20;

enum BlobResult {
    BLOB_OK = 0,
    BLOB_NO_ELEMENT,     // no sphere in the hierarchy, or none with a usable size
    BLOB_INTERRUPTED,    // the editor reported waiting input
    BLOB_NO_MEMORY,      // memory ran out; the user has been told once
    BLOB_GRID_TOO_LARGE, // the refusal has been shown
};

// One field element as the mesher evaluates it.
struct BlobElement {
    double centre[3];
    double radius; // field radius
    float strength;
};

// One corner of a cube: the field value and the position.
struct BlobCorner {
    float value;
    float p[3];
};

struct BlobCube {
    int32_t i, j, k;
};

// The work record of one meshing run over one hierarchy. The radii must
// already be field radii (see convert_blob_radii).
class BlobMesher {
public:
    BlobMesher(Object* root, BlobEditor* editor);
    ~BlobMesher();
    BlobMesher(const BlobMesher&) = delete;
    BlobMesher& operator=(const BlobMesher&) = delete;

    // Target, density, elements and grid.
    BlobResult set_up();
    // Walks every element's surface into the target. Any result other than
    // BLOB_OK leaves the target without geometry.
    BlobResult polygonize();
    // Frees the mesh made so far: the target's geometry and the pieces.
    void discard();

    Object* target() const { return target_; }
    double step() const { return step_; }
    int32_t grid_size(int axis) const { return size_[axis]; }
    // The objects split off the target past the size limit (render path):
    // the last piece_count() children of the target.
    int piece_count() const { return pieces_; }
    // Cubes taken from the queue so far (display runs only).
    int32_t cubes_walked() const { return cube_counter_ + 1; }
    // Field value at a point over the cached elements; equal to blob_field.
    double field(const float p[3]) const;

private:
    void set_complete(int value)
    {
        if (editor_ && editor_->meshing_complete)
            *editor_->meshing_complete = value;
    }
    BlobResult walk(int32_t i, int32_t j, int32_t k);
    void corners(const BlobCube& cube, BlobCorner out[8]) const;
    bool push(int32_t i, int32_t j, int32_t k);
    bool visit(int32_t i, int32_t j, int32_t k); // false when already visited
    BlobResult contour_cube(const BlobCube& cube);
    BlobResult size_limit();
    BlobResult split_off();
    void clear_queue();

    Object* root_;
    Object* target_ = nullptr;
    BlobEditor* editor_;
    BlobElement* elements_ = nullptr;
    int element_count_ = 0;
    int density_ = 0;
    double step_ = 0.0;
    double origin_[3] = {};
    int32_t size_[3] = {};
    uint32_t* visited_ = nullptr;
    int64_t visited_words_ = 0;
    BlobCube* queue_ = nullptr; // ring buffer
    int64_t queue_capacity_ = 0;
    int64_t queue_head_ = 0;
    int64_t queue_count_ = 0;
    int32_t cube_counter_ = -1;
    bool over_limit_ = false;
    int pieces_ = 0;
};

// The contour of one cube face with corners a, b, c, d in cyclic order:
// 0, 1 or 2 segments (start, end) into segments. Exposed for the tests.
struct BlobSegment {
    float start[3];
    float end[3];
};
int contour_blob_face(const BlobMesher& mesher, const BlobCorner* a, const BlobCorner* b,
                      const BlobCorner* c, const BlobCorner* d, BlobSegment segments[2]);
// The crossing point on the edge P-Q; the same for either order of P and Q.
void blob_crossing(const BlobCorner& p, const BlobCorner& q, float out[3]);
