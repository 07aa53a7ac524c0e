// The value range check before an object is saved: every value that the
// object file stores as 16.16 fixed point must lie in -32768 <= v < 32768.
// Each value out of range is reported in an OK/Cancel message titled "Value
// Out of Range"; OK lets the save go on (the writer then clips the value),
// Cancel stops it.
#pragma once

struct Object;

// What a message names: the object, the state and the brush or texture being
// checked, and whether the current knot is a control point.
struct RangeCheckContext {
    void* window = nullptr;
    const char* object_name = nullptr;
    const char* state_name = nullptr;
    const char* map_file = nullptr;
    const char* map_label = nullptr;
    int brush = 0;         // 1 brush, 0 texture
    int control_point = 0; // bit 0 of the current knot's flags
};

// Kinds of value, which name the value in the message.
enum RangeValueKind {
    RANGE_AXIS_POSITION = 0,
    RANGE_AXIS_LENGTH = 1,
    RANGE_LIGHT_INTENSITY = 2,
    RANGE_FOG_LENGTH = 3,
    RANGE_POINT_LOCATION = 4,
    RANGE_KNOT_LOCATION = 5,
    RANGE_KNOT_VECTOR = 6,
    RANGE_BRUSH_FOG_LENGTH = 7,
    RANGE_TEXTURE_PARAMETER = 8,
};

// True when the file can hold the value. NaN never fits.
bool value_in_range(float value);

// The message for a value of that kind in that context.
void range_error_text(const RangeCheckContext& context, int kind, char* text, int size);

// Shows the message; returns the answer (1 OK, 2 Cancel).
int report_range_error(const RangeCheckContext& context, int kind);

// Checks one object; 2 on Cancel, else 1.
int check_object_values(const Object* object, void* window);

// Checks the object and every object of its subtree in pre-order; 2 as soon
// as one check is cancelled, else 1.
int check_tree_values(const Object* object, void* window);
