// The brush and texture entries of the attribute sheet as plain data: the
// values of the entry pages (General, Names, Wrapping, Usage) kept in a
// record, their exchange with a MapEntry, the usage order of the Usage page,
// the fitting of brush axes to the object's bounds, the operations of the
// Maps list (insert, move, remove, duplicate) on the sheet's working list,
// and the enable rules of the Maps page's buttons.
#pragma once

#include "core/kernel/axis_frame.h"
#include "core/kernel/list.h"

#include <cstdint>
#include <string>

struct MapEntry;
struct Object;
struct TextureModule;

// Brush flag bits.
constexpr uint16_t BRUSH_WRAP_BITS = 0x0003;
constexpr uint16_t BRUSH_APPLY_CHILDREN = 0x0004;
constexpr uint16_t BRUSH_REPEAT = 0x0008;
constexpr uint16_t BRUSH_MIRROR = 0x0010;
constexpr uint16_t BRUSH_INVERSE = 0x0020;
constexpr uint16_t BRUSH_GENLOCK = 0x0040;
constexpr uint16_t BRUSH_DISABLED = 0x0080;
constexpr uint16_t BRUSH_AUTO_AXES = 0x8000; // only while a sheet is open
// Texture flag bits.
constexpr uint16_t TEXTURE_APPLY_CHILDREN = 0x0001;
constexpr uint16_t TEXTURE_MODE_BIT = 0x0002;
constexpr uint16_t TEXTURE_DISABLED = 0x0004;

constexpr int WRAP_FLAT = 0;
constexpr int WRAP_CYLINDER_X = 1;
constexpr int WRAP_CYLINDER_Z = 2;
constexpr int WRAP_SPHERE = 3;

constexpr int USAGE_ENVIRONMENT = 4;
constexpr int USAGE_FOG_LENGTH = 8;
constexpr int USAGE_STENCIL = 13;
constexpr int USAGE_COUNT = 14;

// The highest brush sequence number (an image sequence or AVI frame count).
constexpr int MAX_SEQUENCE_NUMBER = 9999;

// Usage code of a radio index of the Usage page, and back (-1 for a value
// outside the table).
int usage_code(int radio);
int usage_radio(int code);

// The object's extent in its own frame, and the margin kept around it.
struct AttribBounds {
    Vector min{};
    Vector max{};
    Vector margin{};
};
AttribBounds object_attrib_bounds(const Object* object);

// A brush's axis position and size for the wrap method; the directions stay.
void fit_brush_axes(FrameSize& axes, int wrap, const AttribBounds& bounds);

// What the entry pages show of one entry.
struct EntryValues {
    // General
    FrameSize axes{};
    std::string subgroup; // at most 17 characters
    std::string tacking;  // at most 17 characters
    int applyChildren = 0;
    float mix = 1.0f;
    // Names (the brush or the texture page)
    std::string label; // at most 17 characters
    std::string file;  // image file or module file
    int enabled = 1;
    int maxSequence = 0;
    // Wrapping
    int wrap = -1;
    int repeat = 0;
    int mirror = 0;
    // Usage
    int usage = -1; // radio index
    int inverse = 0;
    int genlock = 0;
    float from = 10.0f;
    float to = 300.0f;
};

// Fills the page values from the entry.
void load_entry_values(const MapEntry* entry, EntryValues& values);

// Writes the page values into the entry (the texture's parameter block is the
// caller's). 0 when a changed name cannot be copied; the entry keeps its old
// name then.
int copy_entry_values(const EntryValues& values, MapEntry* entry);

// New entries as Add Brush and Add Texture make them; null without memory.
// `frames` is the AVI's frame count (0 for a still image or sequence).
MapEntry* new_brush_entry(const std::string& path, const std::string& title, long frames,
                          const AttribBounds& bounds);
MapEntry* new_texture_entry(const std::string& path, const std::string& title,
                            const TextureModule& module);

// The working list of the Maps page.
int map_count(const List* list);
MapEntry* map_at(const List* list, int index);
int map_index(const List* list, const MapEntry* entry);
// Links the entry so that it stands at index (-1 or the count: the end).
// False for an index beyond the end (nothing linked).
bool insert_map_at(List* list, MapEntry* entry, int index);
// Moves the entry at index one place up (-1) or down (+1); false when it
// cannot move.
bool move_map(List* list, int index, int delta);
// Unlinks and frees the entry at index; the row to select afterwards, or -1
// when nothing was removed.
int remove_map_at(List* list, int index);
// Links a copy of the entry at index right after it; the copy's index, or
// -1 (no entry there, or no memory).
int duplicate_map_at(List* list, int index);

// Enable states of the Maps page's buttons.
struct MapsButtons {
    bool addBrush, addTexture, duplicate, moveUp, moveDown, properties, viewBrush, remove, editAxes,
        xformAxes;
};
// `selection` is the selected row (may be the last, empty row, or -1).
MapsButtons maps_buttons(const List* list, int selection, bool listEnabled);
