// Conformations: the points of the picked objects wrapped onto a sphere,
// around a cylinder or along a path object. Outside pick mode Points the
// objects' axes and sizes follow their points.
#pragma once

#include "core/kernel/axis_frame.h"

#include <string>

struct List;
struct Object;
struct ObjectEditorHooks;

enum ConformKind {
    CONFORM_SPHERE = 1,
    CONFORM_CYLINDER = 2,
    CONFORM_PATH = 3,
};

struct ConformParams {
    int kind = CONFORM_SPHERE;
    double radius = 50.0;      // R: sphere or cylinder radius
    double extent = 160.0;     // r: object radius (sphere), W: object width (cylinder)
    std::string path = "PATH"; // the path object's name
};

// The defaults each conform dialog opens with.
ConformParams conform_defaults(int kind);

// The XZ plane of the frame laid over a sphere of radius R centred R above
// the origin on the local Y axis; points r from the Y axis reach its
// equator. r = 0 moves nothing.
void conform_point_to_sphere(Vector* point, double R, double r, const AxisFrame& frame);

// Local X wrapped around a cylinder of radius R parallel to local Z, R above
// the origin; x = W reaches the far side. W = 0 moves nothing.
void conform_point_to_cylinder(Vector* point, double R, double W, const AxisFrame& frame);

// A point's local y in the path's frame mapped to the distance
// ((y - lowest) / range) · length along the path (0 when range is 0); x and
// z stay as offsets across it.
void conform_point_to_path(Vector* point, const Object* path, double length, double lowest,
                           double range);

// The frame at a distance along an open path's knots (array order): past
// the last segment the last knot's frame; a segment of no length gives its
// start knot's frame.
AxisFrame path_knot_frame_at(const Object* path, double distance);

// The path object of that name among the objects, checked: null after
// "Can't find path object", "Wrong type of path object" or "Closed paths
// are not supported".
const Object* find_conform_path(const List* objects, const char* name);

// Conforms the shaping targets of the picks (shaping_targets.h); in pick
// mode Points only the picked points, elsewhere also the axes and sizes.
// Sphere and cylinder work in the first picked object's frame as it was
// before anything moved. 0 when the path conform was refused (its message
// shown, nothing moved), else 1.
int conform_objects(const List* objects, const List* picked, int pick_mode,
                    const ConformParams& params, const ObjectEditorHooks* hooks);
