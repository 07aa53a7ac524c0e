/*
 * Turns an object tree into DXF entity groups, each written as a right-aligned code line and a
 * value line ending in CR LF. write_dxf walks the subtree and picks a layer and colour per object.
 * It then hands each object to dxf_write_faces or dxf_write_polyface, which build on the three
 * group writers. Any failed write stops the walk, and the atomic save is aborted so the old file
 * stays.
 */
#include "core/files/dxf_writer.h"

#include "core/model/object_geometry.h"

#include "core/kernel/atomic_save.h"
#include "core/kernel/messages.h"
#include "core/model/object.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr const char* EOL = "\r\n";

// A layer name on one line: line breaks would end the value early and turn
// the rest into groups of their own.
std::string layer_text(const char* name)
{
    // A null or empty name becomes layer "0".
    std::string text = name && *name ? name : "0";
    for (char& c : text) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return text;
}

// Layer and colour groups that every entity and vertex carries.
int write_layer_colour(FILE* stream, const char* layer, int colour)
{
    if (!dxf_write_string(stream, 8, layer))
        return 0;
    // With a negative colour no 62 group is written and the call succeeds.
    return colour < 0 || dxf_write_int(stream, 62, colour);
}

// base is the X code; Y and Z follow at +10 and +20, so base 10 gives codes 10, 20, 30.
int write_point(FILE* stream, int base, const Vector& point)
{
    return dxf_write_real(stream, base, point.x) && dxf_write_real(stream, base + 10, point.y) &&
           dxf_write_real(stream, base + 20, point.z);
}

// Sums face_corners over all faces, the same test both face writers use to skip faces, so group 72
// matches the face records written.
int valid_face_count(const Object* object)
{
    int count = 0;
    int corners[3];
    for (int f = 0; f < object->face_count; f++)
        count += face_corners(object, f, corners);
    return count;
}

} // namespace

int dxf_write_string(FILE* stream, int code, const char* text)
{
    return std::fprintf(stream, "%3d%s%s%s", code, EOL, text, EOL) >= 0 && !std::ferror(stream);
}

int dxf_write_real(FILE* stream, int code, double value)
{
    // The truncation is only defined inside the 32-bit range.
    const bool integral = std::isfinite(value) && value >= -2147483648.0 && value < 2147483648.0 &&
                          double(int32_t(value)) == value;
    const int n = integral ? std::fprintf(stream, "%3d%s%.1f%s", code, EOL, value, EOL)
                           : std::fprintf(stream, "%3d%s%f%s", code, EOL, value, EOL);
    return n >= 0 && !std::ferror(stream);
}

int dxf_write_int(FILE* stream, int code, long value)
{
    return std::fprintf(stream, "%3d%s%ld%s", code, EOL, value, EOL) >= 0 && !std::ferror(stream);
}

int dxf_write_faces(const Object* object, FILE* stream, const char* layer, int colour)
{
    int corners[3];
    for (int f = 0; f < object->face_count; f++) {
        if (!face_corners(object, f, corners))
            continue;
        if (!dxf_write_string(stream, 0, "3DFACE") || !write_layer_colour(stream, layer, colour))
            return 0;
        // A 3DFACE takes four corners; the fourth (codes 13, 23, 33) repeats the third, giving a
        // triangle.
        for (int k = 0; k < 4; k++) {
            if (!write_point(stream, 10 + k, object->points[corners[k < 3 ? k : 2]]))
                return 0;
        }
    }
    return 1;
}

int dxf_write_polyface(const Object* object, FILE* stream, const char* layer, int colour)
{
    const int faces = valid_face_count(object);
    if (faces == 0)
        return 1;
    // The vertices are absolute, so the mesh's own origin is the world's.
    const Vector origin{0, 0, 0};
    // Flag 64 in group 70 marks a polyface mesh; groups 71 and 72 give the vertex and face counts.
    if (!dxf_write_string(stream, 0, "POLYLINE") || !write_layer_colour(stream, layer, colour) ||
        !write_point(stream, 10, origin) || !dxf_write_int(stream, 66, 1) ||
        !dxf_write_int(stream, 70, 64) || !dxf_write_int(stream, 71, object->point_count) ||
        !dxf_write_int(stream, 72, faces))
        return 0;
    for (int p = 0; p < object->point_count; p++) {
        if (!dxf_write_string(stream, 0, "VERTEX") || !write_layer_colour(stream, layer, colour) ||
            !write_point(stream, 10, object->points[p]) || !dxf_write_int(stream, 70, 192))
            return 0;
    }
    int corners[3];
    for (int f = 0; f < object->face_count; f++) {
        if (!face_corners(object, f, corners))
            continue;
        if (!dxf_write_string(stream, 0, "VERTEX") || !write_layer_colour(stream, layer, colour) ||
            !write_point(stream, 10, origin) || !dxf_write_int(stream, 70, 128))
            return 0;
        for (int k = 0; k < 3; k++) {
            // Face indices are 1-based, so point 0 is written as 1.
            if (!dxf_write_int(stream, 71 + k, corners[k] + 1))
                return 0;
        }
    }
    return dxf_write_string(stream, 0, "SEQEND") && write_layer_colour(stream, layer, colour);
}

int write_dxf(const char* file_name, const Object* object, const DxfSaveOptions& options)
{
    AtomicSave save;
    FILE* stream = save.open(file_name);
    if (!stream) {
        error_message("Can't create output file");
        return 0;
    }
    // Colour mode 0 leaves group 62 out. Mode 1 starts at color_number and steps once per object,
    // wrapping after 255 to 0.
    int colour = options.color_mode == 0 ? -1 : options.color_number;
    const std::string fixed_layer =
        options.layer_mode == 2 ? layer_text(options.layer_name.c_str()) : "0";
    bool ok = dxf_write_string(stream, 0, "SECTION") && dxf_write_string(stream, 2, "ENTITIES");
    // ok is part of the loop test, so the first failed write ends the walk.
    for (const Object* o = object; o && ok; o = next_in_subtree(o, object)) {
        const std::string layer = options.layer_mode == 1 ? layer_text(o->name) : fixed_layer;
        ok = options.file_type == 1 ? dxf_write_faces(o, stream, layer.c_str(), colour)
                                    : dxf_write_polyface(o, stream, layer.c_str(), colour);
        if (options.color_mode == 1)
            colour = (colour + 1) % 256;
    }
    ok = ok && dxf_write_string(stream, 0, "ENDSEC") && dxf_write_string(stream, 0, "EOF");
    // A failed write or commit aborts the save and shows a single message.
    if (!ok || !save.commit()) {
        save.abort();
        error_message("Error writing DXF object file");
        return 0;
    }
    return 1;
}
