/*
 * Formats the counts the Object List dialog shows for one object into three strings and leaves
 * unused slots empty.
 */
#include "editors/common/dialogs/object_list_rules.h"

#include "core/model/object.h"

#include <cstdio>

namespace {

std::string format(const char* pattern, int value)
{
    char text[32];
    // snprintf cuts the text at 31 characters, which is enough for these patterns with any int.
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

} // namespace

std::array<std::string, 3> object_list_info(const Object* o)
{
    std::array<std::string, 3> texts;
    if (!o)
        return texts;
    if (o->type & TYPE_PATH) {
        // Only the first knot's flag decides spline or not; with no knots the text reads Axes.
        const bool spline = o->knots && o->knot_count > 0 && (o->knots[0].flags & 0x0001);
        texts[1] = format(spline ? "Knots: %d" : "Axes: %d", o->knot_count);
    } else if (object_shape(o) == SHAPE_PLAIN && o->point_count > 0) {
        texts[0] = format("Faces: %d", o->face_count);
        texts[1] = format("Edges: %d", o->edge_count);
        texts[2] = format("Points: %d", o->point_count);
    }
    return texts;
}
