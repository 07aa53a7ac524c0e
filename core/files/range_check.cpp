/*
 * Checks every value of an object, and of each object in its subtree, against the range that
 * value_in_range allows. A Checker walks the object's own frame, size, light and fog values, then
 * plain-shape points and knots, the forms mesh points, the maps list and each state's blocks. As
 * it goes it fills a RangeCheckContext so the message can name the object, state and brush or
 * texture. Each failure shows an OK/Cancel message; OK lets the walk go on, while Cancel sets
 * cancelled and makes every pending check return false up the call chain.
 */
#include "core/files/range_check.h"

#include "core/kernel/message_sink.h"
#include "core/model/forms_data.h"
#include "core/model/object.h"
#include "core/model/state.h"
#include "core/model/state_convert.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool vector_in_range(const Vector& v)
{
    return value_in_range(v.x) && value_in_range(v.y) && value_in_range(v.z);
}

// One running check: reports failures and remembers a Cancel.
struct Checker {
    RangeCheckContext context;
    bool cancelled = false;

    // Reports the value when it is out of range; false when the check must
    // stop (Cancel).
    bool value(bool in_range, int kind)
    {
        if (in_range)
            return true;
        if (report_range_error(context, kind) == ANSWER_CANCEL)
            cancelled = true;
        // Returns false only after a Cancel; an OK answer returns true, so callers go on to their
        // next check.
        return !cancelled;
    }

    bool frame_and_size(const Vector& origin, const Vector& size)
    {
        return value(vector_in_range(origin), RANGE_AXIS_POSITION) &&
               value(vector_in_range(size), RANGE_AXIS_LENGTH);
    }

    // The first knot out of range is reported and ends the scan: first its
    // position, then its axis directions and lengths.
    bool knots(const Knot* knots, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            const Knot& knot = knots[i];
            // Set before the checks because range_error_text picks the knot wording from it: "Knot
            // location" or "Path axis location", and "Control point location" or "Path axis
            // length".
            context.control_point = knot.flags & 1;
            // A bad position is reported as a knot location; on OK, value returns true and the
            // remaining knots are not scanned.
            if (!vector_in_range(knot.frame.origin))
                return value(false, RANGE_KNOT_LOCATION);
            const bool others =
                vector_in_range(knot.frame.axes.X) && vector_in_range(knot.frame.axes.Y) &&
                vector_in_range(knot.frame.axes.Z) && value_in_range(knot.lengths[0]) &&
                value_in_range(knot.lengths[1]) && value_in_range(knot.lengths[2]);
            if (!others)
                return value(false, RANGE_KNOT_VECTOR);
        }
        return true;
    }

    // As with knots, only the first point out of range is reported, and OK ends the scan with
    // true.
    bool points(const Vector* points, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            if (!vector_in_range(points[i]))
                return value(false, RANGE_POINT_LOCATION);
        return true;
    }

    bool block_vector(const StateBlock* block, uint32_t offset, int kind)
    {
        // The three floats at offset, offset + 4 and offset + 8 form one vector stored inside the
        // block.
        const bool in_range = value_in_range(block_float(block, offset)) &&
                              value_in_range(block_float(block, offset + 4)) &&
                              value_in_range(block_float(block, offset + 8));
        return value(in_range, kind);
    }

    bool map(const MapEntry* map)
    {
        context.map_file = map->name;
        // Any nonzero kind is a brush; kind 0 is a texture.
        context.brush = map->kind != 0;
        if (map->kind) {
            context.map_label = map->brush.label;
            if (!value(value_in_range(map->brush.from) && value_in_range(map->brush.to),
                       RANGE_BRUSH_FOG_LENGTH))
                return false;
        } else {
            context.map_label = map->texture.label;
            // Only the first bad parameter is reported; after OK the break leads on to the frame
            // and size check.
            for (float parameter : map->texture.params)
                if (!value_in_range(parameter)) {
                    if (!value(false, RANGE_TEXTURE_PARAMETER))
                        return false;
                    break;
                }
        }
        return frame_and_size(map->axes.frame.origin, map->axes.size);
    }

    bool block(const StateBlock* block)
    {
        const uint8_t* data = state_block_data(block);
        const uint32_t size = state_block_size_of(block);
        switch (block->kind) {
        case KIND_FRAME: {
            AxisFrame frame;
            std::memcpy(&frame, data, sizeof frame);
            return value(vector_in_range(frame.origin), RANGE_AXIS_POSITION);
        }
        case KIND_POINTS:
            // The division rounds down, so trailing bytes short of a whole Vector are not checked.
            return points(reinterpret_cast<const Vector*>(data), size / sizeof(Vector));
        case KIND_KNOTS:
            return knots(reinterpret_cast<const Knot*>(data), size / sizeof(Knot));
        case KIND_SIZE: {
            Vector v;
            std::memcpy(&v, data, sizeof v);
            return value(vector_in_range(v), RANGE_AXIS_LENGTH);
        }
        case KIND_PROPS: {
            StateProps props;
            std::memcpy(&props, data, sizeof props);
            return value(vector_in_range(props.intensity), RANGE_LIGHT_INTENSITY) &&
                   value(value_in_range(props.fog_length), RANGE_FOG_LENGTH);
        }
        case KIND_MAP_NAME:
            // Only sets the context, so brush or texture blocks later in the same state are named
            // by this file.
            context.map_file = reinterpret_cast<const char*>(data);
            return true;
        case KIND_BRUSH: {
            context.brush = 1;
            const bool ok = value(value_in_range(block_float(block, brush_block::FROM)) &&
                                      value_in_range(block_float(block, brush_block::TO)),
                                  RANGE_BRUSH_FOG_LENGTH) &&
                            block_vector(block, brush_block::AXES, RANGE_AXIS_POSITION) &&
                            block_vector(block, brush_block::AXES + 48, RANGE_AXIS_LENGTH);
            context.map_label = nullptr;
            return ok;
        }
        case KIND_TEXTURE: {
            context.brush = 0;
            bool ok = true;
            // ok turns false only on Cancel, so each of the 16 parameters out of range gets its
            // own message; map reports only the first.
            for (uint32_t i = 0; i < 16 && ok; ++i)
                ok = value(value_in_range(block_float(block, texture_block::PARAMS + 4 * i)),
                           RANGE_TEXTURE_PARAMETER);
            ok = ok && block_vector(block, texture_block::AXES, RANGE_AXIS_POSITION) &&
                 block_vector(block, texture_block::AXES + 48, RANGE_AXIS_LENGTH);
            context.map_label = nullptr;
            return ok;
        }
        default:
            return true;
        }
    }
};

} // namespace

bool value_in_range(float value)
{
    // The upper bound is exclusive: 32767.99 passes and 32768.0 fails.
    return value >= -32768.0f && value < 32768.0f; // false for NaN
}

void range_error_text(const RangeCheckContext& context, int kind, char* text, int size)
{
    // Entries 5 and 6 are null because the two knot kinds are worded from control_point in the
    // branches above.
    static const char* const names[] = {
        "Axis position", "Axis length", "Light intensity",  "Fog length",        "Point location",
        nullptr,         nullptr,       "Brush fog length", "Texture parameter",
    };
    std::string message;
    if (kind == RANGE_KNOT_LOCATION)
        message = context.control_point ? "Knot location" : "Path axis location";
    else if (kind == RANGE_KNOT_VECTOR)
        message = context.control_point ? "Control point location" : "Path axis length";
    else if (kind >= 0 && kind <= 8)
        message = names[kind];
    message += " out of range.\n";
    if (context.map_file || context.map_label) {
        message += context.brush ? "In brush \"" : "In texture \"";
        // A nonempty label is preferred over the file name; if both are unusable the quotes are
        // left empty.
        const char* name =
            context.map_label && context.map_label[0] ? context.map_label : context.map_file;
        message += name ? name : "";
        message += "\"\n";
    }
    if (context.state_name) {
        message += "In state \"";
        message += context.state_name;
        message += "\"\n";
    }
    if (context.object_name) {
        message += "In object \"";
        message += context.object_name;
        message += "\"\n";
    }
    message += "\nSaving and Loading the object will corrupt it\n... the offending value will be "
               "\"clipped\" to the\n-32768 ... 32767 range supported by the file format.\n";
    // snprintf cuts the message to fit the buffer and always ends it with a terminator.
    std::snprintf(text, std::size_t(size), "%s", message.c_str());
}

int report_range_error(const RangeCheckContext& context, int kind)
{
    char text[1024];
    range_error_text(context, kind, text, sizeof text);
    MessageRequest request;
    request.window = context.window;
    request.text = text;
    request.caption = "Value Out of Range";
    request.buttons = MESSAGE_OK_CANCEL;
    request.icon = ICON_WARNING;
    // Any answer other than Cancel counts as OK.
    return show_message(request) == ANSWER_CANCEL ? ANSWER_CANCEL : ANSWER_OK;
}

// The checks of one object in their order; false once the user cancelled.
static bool check_all_values(Checker& check, const Object* object)
{
    // The || chain stops at the first Cancel, so later values of this object are not checked.
    if (!check.value(vector_in_range(object->frame.origin), RANGE_AXIS_POSITION) ||
        !check.value(vector_in_range(object->size), RANGE_AXIS_LENGTH) ||
        !check.value(vector_in_range(object->intensity), RANGE_LIGHT_INTENSITY) ||
        !check.value(value_in_range(object->fog_length), RANGE_FOG_LENGTH))
        return false;
    // The object's own points and knots are checked only for plain shapes.
    if (object_shape(object) == SHAPE_PLAIN) {
        if (object->points && !check.points(object->points, object->point_count))
            return false;
        if (object->knots && !check.knots(object->knots, object->knot_count))
            return false;
    }
    // A forms object's file keeps the points its mesh is built from.
    if (object->forms && object->forms->points &&
        !check.points(object->forms->points, forms_point_total(object->forms)))
        return false;
    // The loop stops at the node whose next is null, which is never treated as an entry; an empty
    // list runs no iterations.
    for (const Node* node = object->maps.head; node->next; node = node->next)
        if (!check.map(reinterpret_cast<const MapEntry*>(node)))
            return false;
    for (const Node* node = object->states.head; node->next; node = node->next) {
        const State* state = reinterpret_cast<const State*>(node);
        // Reset for each state so that a map name from the maps list or from an earlier state is
        // not reported against this state's blocks.
        check.context.state_name = state->name;
        check.context.map_file = nullptr;
        check.context.map_label = nullptr;
        for (const Node* b = state->blocks.head; b->next; b = b->next)
            if (!check.block(reinterpret_cast<const StateBlock*>(b)))
                return false;
    }
    return true;
}

int check_object_values(const Object* object, void* window)
{
    Checker check;
    check.context.window = window;
    check.context.object_name = object->name;
    // The result of check_all_values is not needed; cancelled alone tells a Cancel apart from a
    // finished check.
    check_all_values(check, object);
    return check.cancelled ? ANSWER_CANCEL : ANSWER_OK;
}

int check_tree_values(const Object* object, void* window)
{
    int result = check_object_values(object, window);
    if (result == ANSWER_CANCEL)
        return result;
    // The root was checked just above; the walk starts after it and is bounded by it, so only its
    // descendants are visited.
    for (const Object* child = next_in_subtree(object, object); child;
         child = next_in_subtree(child, object)) {
        result = check_object_values(child, window);
        if (result == ANSWER_CANCEL)
            return result;
    }
    return result;
}
