// The object record: one object of an editor's or a scene's object list, in a
// hierarchy of children, with its axis frame and size, an optional mesh or
// path, and the data attached to it (subgroups, brushes and textures, states,
// key cells, Forms data, blob attributes). An object owns everything it
// points to except its parent, its pick link, its actor and its self pointer;
// freeing an object frees its whole subtree.
//
// Counts are 16-bit in the files, so an object holds at most 32767 points,
// edges, faces and knots. Geometry arrays are either exact (capacity = count:
// what files, copies and the renderer see) or padded to the next multiple of
// 1000 during a run of additions.
//
// This header holds the records, the hierarchy walk, creation and freeing;
// names, attachments, geometry arrays and copies have headers of their own
// (object_names.h, object_attachments.h, object_geometry.h, object_copy.h).
#pragma once

#include "core/kernel/axis_frame.h"
#include "core/kernel/list.h"
#include "core/kernel/strings.h"

#include <cstddef>
#include <cstdint>

struct Actor;
struct FormsData;
struct ObjectCache;

// Largest count of points, edges, faces or knots.
constexpr int MAX_ELEMENTS = 32767;
// Geometry arrays grow in blocks of this many entries.
constexpr int GROW_BLOCK = 1000;

// Shape codes: the low 12 bits of the type word.
constexpr uint16_t TYPE_SHAPE_MASK = 0x0fff;
constexpr uint16_t SHAPE_SPHERE = 0; // perfect sphere, display mesh generated
constexpr uint16_t SHAPE_PLAIN = 2;  // ordinary object: axis with optional mesh or path
constexpr uint16_t SHAPE_GROUND = 5; // ground, display grid generated
// Run-time marks in the high bits of the type word, never written as the shape.
constexpr uint16_t TYPE_PATH = 0x1000;
constexpr uint16_t TYPE_CLOSED_PATH = 0x2000;

// Object flag word bits; the per-element mark bytes share the low six.
constexpr uint16_t OBJ_VIEW_MASK = 0x000f; // perspective, front, right, top
constexpr uint16_t OBJ_PICKED = 0x0010;
constexpr uint16_t OBJ_HIGHLIGHTED = 0x0020;
constexpr uint16_t OBJ_QUICK_EDGES = 0x0040;
constexpr uint16_t OBJ_CHILD_OF_DELETED = 0x0080;
constexpr uint16_t OBJ_DRAG_OVERLAY = 0x0400;
constexpr uint16_t OBJ_BOX_DISPLAY = 0x0200;
constexpr uint16_t OBJ_CACHE_STALE = 0x0800;
constexpr uint16_t OBJ_FIXED_BOX = 0x1000;
// Unpicking clears picked, highlighted, 0x0100 and the drag overlay.
constexpr uint16_t OBJ_UNPICK_MASK = 0xfacf;
constexpr uint16_t OBJ_DEFAULT_FLAGS = 0x080f;

// Object flags a mesh keeps from its source when split or joined: quick edges
// and box display.
constexpr uint16_t OBJ_KEPT_FLAGS = OBJ_QUICK_EDGES | OBJ_BOX_DISPLAY;

// Mark byte of a new point, edge or face: shown in all four views.
constexpr uint8_t MARK_ALL_VIEWS = 0x0f;
// Mark byte bits of a point, edge or face: picked, and picked or highlighted.
constexpr uint8_t MARK_PICKED = 0x10;
constexpr uint8_t MARK_PICK_BITS = 0x30;
// An element index that names no element: one removed or not yet made.
constexpr uint16_t NO_ELEMENT = 0x7fff;

// State flags word, bit 0: the blob mesh of this blob object must be rebuilt.
constexpr uint32_t STATE_FLAG_BLOB_PENDING = 0x0001;

// One knot of a path: the knot position and its three axis directions (the
// path direction and the two handle directions), three lengths of which the
// second is the length of the segment that follows, and four words.
struct Knot {
    AxisFrame frame;
    float lengths[3];
    uint16_t prev;  // previous knot number
    uint16_t next;  // next knot number
    uint16_t flags; // knot flags
    uint16_t extra;
};
static_assert(sizeof(Knot) == 68, "a knot is 17 words, as in the state blocks and files");

// An edge joins two point numbers; a face is made of three edge numbers.
struct Edge {
    uint16_t p[2];
};
struct Face {
    uint16_t e[3];
};

// A named set of faces.
struct Subgroup {
    Node node;
    char name[NAME_SIZE];
    uint16_t face_count;
    uint16_t* faces; // face numbers, owned
    uint16_t words[2];
    float value; // 10.0 when made
    char* text;  // attached string, owned, may be null
};

// Parameters of a brush (an image mapped onto the object).
struct BrushMap {
    uint16_t usage;
    uint16_t flags; // wrap method and brush options
    uint16_t word;  // set to 255 when made
    int16_t max_sequence;
    char subgroup[NAME_SIZE];
    char tacking_state[NAME_SIZE];
    char label[NAME_SIZE];
    uint16_t sequence_frame; // current sequence frame, set before rendering
    float mix;
    float from;
    float to;
};

// Parameters of a texture (a procedural module).
struct TextureMap {
    uint16_t flags;
    float params[16];
    uint8_t param_kinds[16];
    char subgroup[NAME_SIZE];
    char tacking_state[NAME_SIZE];
    char label[NAME_SIZE];
    float mix;
};

// A brush or a texture attached to an object.
struct MapEntry {
    Node node;
    uint16_t kind; // non-zero: brush, zero: texture
    char* name;    // image or module file name, attached string, owned
    FrameSize axes;
    union {
        BrushMap brush;
        TextureMap texture;
    };
    uint32_t trailing[6];
};

// A key cell of the stage: a cell id with a frame and size.
struct KeyCell {
    Node node;
    uint32_t id;
    AxisFrame frame;
    Vector size;
};

// Present on blob objects only.
struct BlobAttributes {
    float strength;
    float factor;
    uint16_t density;
};

// Indices into Object::properties: the surface and display bytes that the
// attribute pages edit and the renderers read.
constexpr int PROPERTY_BRIGHTNESS = 0;
constexpr int PROPERTY_HARDNESS = 1;
constexpr int PROPERTY_ROUGHNESS = 2;
constexpr int PROPERTY_SHININESS = 3;
constexpr int PROPERTY_REFRACTION = 4; // (index - 1) x 100
constexpr int PROPERTY_QUICKDRAW = 5;  // 0 off, 1 bounding box, 2 quick edges
constexpr int PROPERTY_PHONG = 6;      // non-zero: smooth (Phong) shading

struct Object {
    Node node;      // link in the parent's children or in a top-level list
    Object* parent; // null at top level; not owning
    List children;  // owned
    Node pick_node; // link in an editor's picked list; not owning
    uint16_t type;  // shape code and run-time path marks
    uint16_t lamp;  // light-source word, 0 = not a light
    Object* self;   // the record's own address
    int32_t reserved_id;
    AxisFrame frame; // world position and unit axes
    Vector size;     // half-extent along each axis
    uint8_t properties[8];
    char name[NAME_SIZE];
    uint16_t flags;
    uint16_t knot_count;
    uint16_t point_count;
    uint16_t edge_count;
    uint16_t face_count;
    Knot* knots;
    Vector* points; // world space
    Edge* edges;
    Face* faces;
    uint8_t* point_marks;
    uint8_t* edge_marks; // bits 6 and 7 are kept in files, the others are run-time
    uint8_t* face_marks;
    uint8_t color[4];       // pad, R, G, B
    uint8_t reflect[4];     // pad, R, G, B
    uint8_t filter[4];      // pad, R, G, B
    uint8_t specular[4];    // pad, R, G, B
    Vector intensity;       // light intensity, red, green, blue
    uint8_t* face_colors;   // 3 bytes per face
    uint8_t* face_reflects; // 3 bytes per face
    uint8_t* face_filters;  // 3 bytes per face
    void* face_records_a;   // mesh operations' own records, face_record_a_count of them
    void* face_records_b;   // mesh operations' own records, one per face
    List maps;              // MapEntry, owned
    List extra_maps;        // MapEntry, owned, never copied
    List subgroups;         // Subgroup, owned
    float fog_length;       // 0 = no fog
    Vector bbox_min;        // along the object's own axes, relative to its position
    Vector bbox_max;
    ObjectCache* cache; // owned
    void* shade;        // the solid view's primitives of this object
    FormsData* forms;   // owned
    // Per-frame working copies of the stage evaluator, owned.
    Vector* frame_points;       // copy of the points
    FrameSize* frame_size_copy; // copy of the frame and size
    AxisFrame* frame_copy;      // a further frame copy
    Knot* frame_path[2];        // two path blocks
    Actor* actor;               // not owning
    List key_cells;             // KeyCell, owned
    uint16_t particle_kind;
    uint16_t particle_option;
    float particle_size;
    uint16_t face_record_a_count;
    List states; // State, owned
    uint16_t joint_count;
    uint16_t joint_option;
    char* particle_file; // attached string, owned
    uint16_t outline_points[2];
    uint16_t two_words[2];
    float joint_values[4];
    char bone_subgroup1[NAME_SIZE];
    char bone_subgroup2[NAME_SIZE];
    uint32_t state_flags;
    BlobAttributes* blob; // owned; null = not a blob
};

inline uint16_t object_shape(const Object* object)
{
    return object->type & TYPE_SHAPE_MASK;
}

// The object of a list node, and of a pick-list node.
inline Object* node_object(Node* node)
{
    return reinterpret_cast<Object*>(node);
}
Object* pick_node_object(Node* node);

// --- Editor services ---------------------------------------------------------

// What the object routines need of the editor that shows the objects: its
// solid view keeps primitives of its own for each object (the shade data) and
// may be working on an object that is about to change or go. The owner of an
// object list hands its editor's hooks to every routine that changes or frees
// objects; there is no process-wide set. Null hooks, or a null routine, mean
// the shade data is simply forgotten: right for objects no view has shown
// (files being read, copies, render scenes, tests).
struct ObjectEditorHooks {
    void* context = nullptr; // the editor's own, handed back to both routines
    // Stops the solid view when it is working on the object.
    void (*stop_solid_view)(void* context, Object* object) = nullptr;
    // Returns the object's shade data to the solid view.
    void (*free_shade_data)(void* context, Object* object) = nullptr;
};

// Returns the object's shade data through the hooks (may be null) and clears
// the pointer.
void drop_shade_data(Object* object, const ObjectEditorHooks* hooks);

// --- Hierarchy walk (depth-first pre-order over a list and its subtrees) ------

Object* first_object(const List* list);
Object* next_object(const Object* object, const List* list);
Object* last_object(const List* list);
Object* prev_object(const Object* object, const List* list);

// The next object of the subtree of root in pre-order (root itself excluded
// from the answers), or null when the subtree is done.
Object* next_in_subtree(const Object* object, const Object* root);

// --- Creation and freeing ----------------------------------------------------

// A zeroed object with the defaults of a new object, or null.
Object* new_object();

// A new object (as new_object) with the given name, or null. A null name
// leaves the name empty.
Object* new_named_object(const char* name);

// A new object with arrays for exactly these counts and its display cache, or
// null (a count above 32767, or memory exhausted). Point, edge and face arrays
// are left for the caller to fill; marks are 15 and the per-face colour lists
// hold the object's colours.
Object* new_object_geometry(int points, int edges, int faces);

// Frees the object with its subtree and everything it owns, first stopping
// the solid view through the hooks (may be null) and returning the shade data
// of each object. Null is ignored. The object must already be unlinked.
void free_object(Object* object, const ObjectEditorHooks* hooks);

// Unlinks and frees every object of the list, from the tail.
void free_object_list(List* list, const ObjectEditorHooks* hooks);

// Frees points, edges, faces with their marks, the per-face lists and the
// cache's per-point array, and sets the three counts to 0. Knots stay. The
// solid view is stopped and the shade data returned through the hooks.
void free_object_geometry(Object* object, const ObjectEditorHooks* hooks);

// Frees the stage evaluator's per-frame working blocks and clears them.
void free_frame_transform(Object* object);

// Files keep only bits 6 and 7 of the element marks; the others are run-time
// state. An object read from a file starts with every point, edge and face
// unpicked, not highlighted and shown in every view, so that it is drawn.
void reset_element_marks(Object* object);

// Frees the Forms data block, if any.
void free_forms_data(Object* object);

// --- Coordinates -------------------------------------------------------------

// Moves every point and knot into the object's own frame, and back.
void object_to_local(Object* object);
void object_to_world(Object* object);
