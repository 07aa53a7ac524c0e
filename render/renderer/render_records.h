// The records a renderer builds per object for one frame and keeps in the
// object's render fields: the render primitives (RenderFace) in the per-face
// records A with their count, the corner normals in the per-face records B,
// and the render-side brushes and textures (RenderMap) in the extra maps list.
// The renderer frees them all before the objects leave it.
#pragma once

#include "core/kernel/axis_frame.h"
#include "core/kernel/list.h"
#include "core/kernel/strings.h"
#include "core/model/object.h"

#include <cstddef>
#include <cstdint>

struct BrushImage;
struct RenderArena;
struct TextureModule;

// Kinds of a render primitive.
constexpr uint16_t RFACE_SPHERE = 0;   // a particle sphere: centre in p[0], radius in n
constexpr uint16_t RFACE_NONE = 1;     // not drawn and never traced (a face with bad references)
constexpr uint16_t RFACE_TRIANGLE = 3; // a triangle of a mesh object
constexpr uint16_t RFACE_PARTICLE = 4; // a triangle of a particle, treated like 3

// One render primitive. Until PrepareFaceEdges, p holds the three corners;
// afterwards the hit-test form: p[0] the first corner A, p[1] the unit vector
// U in the face plane perpendicular to AC toward B, p[2] the unit vector V
// perpendicular to AB toward C, with n and m the distances of B from AC and
// of C from AB, and k = -n/m when n < m, else m/n (0 when n is 0).
struct RenderFace {
    uint16_t kind;
    uint16_t lamp; // the object's lamp word
    int32_t face;  // face number within the object
    Object* object;
    Vector p[3];
    Vector normal; // unit face normal
    float n;
    float m;
    float k;
    uint32_t color; // colour word a renderer's face hook may store
};

// The smoothed normals of one face, in the corner order of the face's point
// triple (face_corner_points).
struct CornerNormals {
    Vector n[3];
};

// Render map kinds.
constexpr uint16_t RMAP_TEXTURE = 0;
constexpr uint16_t RMAP_BRUSH = 1;

// One brush or texture that applies to an object in this frame. The word at
// the place of a map entry's name stays null, so that an object freed with
// render maps still attached (which the renderer never does) frees them
// without touching anything they point to.
struct RenderMap {
    Node node;
    uint16_t kind; // RMAP_TEXTURE or RMAP_BRUSH
    char* unused_name;
    TextureModule* module; // a texture's module, owned by the renderer's loader
    BrushImage* brush;     // a brush's image, owned by the renderer's brush list
    // The tacking state's points (object-local) the map follows, or null; not
    // owned: they belong to the state.
    const Vector* points;
    uint16_t point_count;
    // The axes in world coordinates, or with points in the object's local
    // coordinates of those points.
    FrameSize axes;
    uint16_t flags;    // the entry's flags; a texture's bit 1 is its module's mode bit
    uint16_t subgroup; // 1-based index of the subgroup the map is limited to, 0 for none
    float mix;
    // Brush values.
    uint16_t usage;
    uint16_t value;
    float from;
    float to;
    // Texture values.
    float params[16];
    uint8_t param_kinds[16];
};
static_assert(offsetof(RenderMap, unused_name) == offsetof(MapEntry, name),
              "a render map keeps its name word where a map entry has it");

// --- The object's render fields ----------------------------------------------

inline RenderFace* object_render_faces(const Object* object)
{
    return static_cast<RenderFace*>(object->face_records_a);
}
inline int object_render_face_count(const Object* object)
{
    return object->face_record_a_count;
}
inline CornerNormals* object_corner_normals(const Object* object)
{
    return static_cast<CornerNormals*>(object->face_records_b);
}
inline List* object_render_maps(Object* object)
{
    return &object->extra_maps;
}
inline RenderMap* node_render_map(Node* node)
{
    return reinterpret_cast<RenderMap*>(node);
}

// Frees the object's render faces, corner normals and render maps; those in
// the arena (when given) are only let go, the arena keeps their bytes.
void free_object_render_data(Object* object, const RenderArena* arena = nullptr);

// --- Faces as point triples ------------------------------------------------------

// Point number that marks a face whose references are bad after
// ConvertFacesToPoints: such a face is never drawn.
constexpr uint16_t NO_POINT = 0x7fff;

// The three points of face f (three edge numbers) in corner order: the two
// points of the first edge in the order that continues into the second edge,
// then the remaining point. False, with nothing written, when an edge number
// or a point number is out of range or the edges do not close a triangle of
// three different points.
bool face_corner_points(const Object* object, int f, uint16_t out[3]);
// The same for three edges already known to hold two different points each
// (in range): false when they do not close a triangle of three points.
bool edge_triangle_points(const Edge& a, const Edge& b, const Edge& c, uint16_t out[3]);

// After ConvertFacesToPoints: the face's three points, or false for a face
// marked bad (or holding a point number out of range).
bool face_points(const Object* object, int f, const Vector* out[3]);

// --- Bounding boxes -----------------------------------------------------------------

// An axis-aligned box; empty until its first point.
struct Bounds {
    float min[3];
    float max[3];
    bool empty = true;
};

// An outer and an inner box. Points added to the inner box extend both;
// points added to the outer box extend only the outer one.
struct BoundsPair {
    Bounds outer;
    Bounds inner;
    void reset();
    void add_inner(const Vector& p);
    void add_outer(const Vector& p);
};

// Inline: every corner of every face of a frame passes through here.
inline void bounds_add(Bounds* box, const Vector& p)
{
    const float v[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i) {
        if (box->empty || v[i] < box->min[i])
            box->min[i] = v[i];
        if (box->empty || v[i] > box->max[i])
            box->max[i] = v[i];
    }
    box->empty = false;
}

inline void BoundsPair::add_inner(const Vector& p)
{
    bounds_add(&inner, p);
    bounds_add(&outer, p);
}

inline void BoundsPair::add_outer(const Vector& p)
{
    bounds_add(&outer, p);
}

// Turns one triangle's corners into its hit-test form.
void compute_face_edges(RenderFace* face);
