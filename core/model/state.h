// Object states: named snapshots of chosen kinds of an object's data (its
// placement in the group, its shape, its face colours, its properties, its
// brushes and textures), kept inside the object. A state holds a list of typed
// data blocks; its mask says which groups of kinds it holds. The user stores
// the look of an object, returns to it, or blends toward it by a fraction; the
// stage morphs objects toward named states.
//
// During one operation new things carry marks (STATE_NEW on a new state,
// BLOCK_ADDED on a new block) so that a failure can be undone exactly; the
// marks never survive a completed operation.
//
// This header holds the records and the routines over them; storing,
// restoring, copying, the block layouts and the map blocks have headers of
// their own (state_store.h, state_restore.h, state_copy.h, state_convert.h,
// state_maps.h).
#pragma once

#include "core/model/object.h"

#include <cstdint>

// Mask bits: the groups of kinds a state holds.
constexpr uint16_t STATE_GROUPING = 0x01;
constexpr uint16_t STATE_SHAPE = 0x02;
constexpr uint16_t STATE_FACE_COLORS = 0x04;
constexpr uint16_t STATE_PROPS = 0x08;
constexpr uint16_t STATE_MAPS = 0x10;
constexpr uint16_t STATE_ALL = 0x1f;
// A state made by the operation now running; also, in a mask, "create".
constexpr uint16_t STATE_NEW = 0x2000;
// Extra-word bit of a block added by the operation now running.
constexpr uint16_t BLOCK_ADDED = 0x8000;

enum StateKind : uint16_t {
    KIND_FRAME = 101,       // AxisFrame relative to the parent
    KIND_POINTS = 102,      // 12 bytes per point, object-local
    KIND_KNOTS = 103,       // 68 bytes per knot, object-local
    KIND_SIZE = 104,        // size vector
    KIND_FACE_COLORS = 105, // 3 bytes per face
    KIND_FACE_FILTERS = 106,
    KIND_FACE_REFLECTS = 107,
    KIND_PROPS = 108,       // StateProps
    KIND_MAP_NAME = 109,    // file name of one brush or texture
    KIND_OLD_BRUSH = 110,   // only read from files
    KIND_OLD_TEXTURE = 111, // only read from files
    KIND_BRUSH = 112,
    KIND_TEXTURE = 113,
    KIND_ANY = 65535, // find_state_block: the first block of any kind
};

struct StateBlock {
    Node node;
    uint32_t size;  // bytes of data after the header
    uint16_t kind;  // 101..113
    uint16_t extra; // BLOCK_ADDED, and the mask the block was made with
};

struct State {
    Node node;
    List blocks; // StateBlock, owned, in kind order with map blocks in pairs
    char name[NAME_SIZE];
    uint16_t flags; // mask of the groups held, and STATE_NEW
};

// Data of a kind-108 block: the object's properties.
struct StateProps {
    uint8_t properties[8];
    uint16_t lamp;
    uint16_t reserved;
    Vector intensity;
    float fog_length;
    uint8_t color[4];
    uint8_t reflect[4];
    uint8_t filter[4];
    uint8_t specular[4];
};
static_assert(sizeof(StateProps) == 44, "the props block is 44 bytes");

// Data sizes of the fixed kinds.
constexpr uint32_t FRAME_BLOCK_SIZE = 48;
constexpr uint32_t SIZE_BLOCK_SIZE = 12;
constexpr uint32_t PROPS_BLOCK_SIZE = 44;
constexpr uint32_t OLD_BRUSH_BLOCK_SIZE = 104;
constexpr uint32_t OLD_TEXTURE_BLOCK_SIZE = 180;
constexpr uint32_t BRUSH_BLOCK_SIZE = 134;
constexpr uint32_t TEXTURE_BLOCK_SIZE = 202;

// --- Records -----------------------------------------------------------------

State* new_state(const char* name, uint16_t flags);
StateBlock* new_state_block(uint16_t kind, uint32_t size, uint16_t extra);
void free_state_block(StateBlock* block);
void free_state(State* state);
void free_states(Object* object);

uint8_t* state_block_data(StateBlock* block);
const uint8_t* state_block_data(const StateBlock* block);
uint32_t state_block_size_of(const StateBlock* block);
uint16_t state_block_kind(const StateBlock* block);

StateBlock* copy_state_block(const StateBlock* block);

// The first block of that kind (KIND_ANY: of any kind), or null.
StateBlock* find_state_block(const State* state, uint16_t kind);

// Links a block into the state in order; it does not replace a block.
void insert_state_block(State* state, StateBlock* block);

State* find_state(const Object* object, const char* name);

// The data size a block of that kind must have for the object, or -1 for a
// kind outside 101..113. For points, knots and per-face kinds a count that is
// still zero is set from stored_size, so that a state can be read into an
// object before its mesh; the caller then owes the object arrays of that
// count.
int32_t state_block_size(Object* object, uint16_t kind, uint16_t extra, uint32_t stored_size);

// The mask group a kind belongs to; 0 for 110, 111 and unknown kinds.
uint16_t state_kind_group(uint16_t kind);

// Sets the Object Props. bit of a state that holds a props block but no
// props or maps bit (files written before the mask existed).
void state_fix_mask(State* state);

// 1 when the named state holds Shape data; 0 also when there is no such state.
int state_has_shape(const Object* object, const char* name);

// Union of the mask bits of the states named like state in the object and,
// with children, in all its descendants.
uint16_t state_name_mask(const Object* object, const State* state, bool children);

int same_shape(const Object* a, const Object* b);
int same_shape_tree(const Object* a, const Object* b, bool children);

// Makes name (a name field) free among the states of the object and, with
// children, of its descendants, by a trailing number without separator.
void make_state_name_unique(char* name, const Object* object, bool children);

// --- Removal and rollback ----------------------------------------------------

// With STATE_NEW in the mask the state goes; otherwise the mask's groups are
// removed from it (and always any block of kinds 110, 111 or unknown kinds).
void state_delete_data(Object* object, const char* name, uint16_t mask);
void state_delete_data_tree(Object* object, const char* name, uint16_t mask);
void states_delete_data(Object* object, uint16_t mask);
void states_delete_data_tree(Object* object, uint16_t mask);

// Undoes what the running operation added: a state marked new goes whole,
// otherwise its blocks marked added go.
void state_rollback(Object* object, const char* name);
void rollback_state(Object* object, State* state);
