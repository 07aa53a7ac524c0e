// Mold: Extrude repeats the picked object (or its picked faces or edges)
// along a straight length or a path and joins the copies into a surface;
// Replicate makes the copies without joining them; Spin and Sweep repeat
// them in a turn about the object's local Z axis. Each section may also be
// turned, scaled and moved by its share of the final transformation. The
// object is rebuilt in place (mold_sections.h); failures leave it as it was.
#pragma once

#include <string>

struct List;
struct Object;
struct ObjectEditorHooks;

enum ExtrudeMethod {
    EXTRUDE_TO_LENGTH = 0,
    EXTRUDE_ALONG_PATH = 1,
};

// The "General" page of the extrusion sheet.
struct ExtrudeGeneral {
    int method = EXTRUDE_TO_LENGTH;
    double length = 100.0;
    std::string path = "PATH";
    int align_y = 0;           // Align Y-Axis to Path
    int keep_x_horizontal = 0; // Keep X-Axis Horizontal
    int sections = 1;          // 1..10000 in the sheet
    int mirror_ends = 0;
};

// The "Transformations" page: the values reached at the last section.
struct ExtrudeTransforms {
    double y_rotation = 0.0; // degrees
    double x_scaling = 1.0;
    double z_scaling = 1.0;
    double x_translation = 0.0;
    double z_translation = 0.0;
};

// Spin Controls: the angle in degrees and the number of sections.
struct SpinParams {
    double angle = 360.0;
    int sections = 12;
};

// Extrude (replicate 0) or Replicate (1) the object in the pick mode (0
// Groups, 1 Object, 2 Faces, 3 Edges); objects is the editor's list, where
// the path is looked up by name. 1 when done, 0 after its message with the
// object unchanged: "Can't find path object", "Closed path not allowed in
// Edge or Face mode", "Illegal Parameters", "Too many points", "Too many
// edges", "Too many faces", "Not enough memory". A sheet of 0 sections and
// no length changes nothing.
int extrude_object(const List* objects, Object* object, int pick_mode, int replicate,
                   const ExtrudeGeneral& general, const ExtrudeTransforms& transforms,
                   const ObjectEditorHooks* hooks);

// Spin (spin 1: the first and last points lie on the axis and stay) or
// Sweep (0) the object about its local Z axis. 1 when done (also when Spin
// finds 2 points or fewer and does nothing), 0 after its message. A closed
// turn (360 degrees) or a closed path keeps only what it extrudes, so a whole
// object without open or loose edges is refused ("Nothing to extrude: the
// object has no open or loose edges") rather than emptied.
int spin_object(Object* object, int pick_mode, int spin, const SpinParams& params,
                const ObjectEditorHooks* hooks);
