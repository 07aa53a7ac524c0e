// The six deformations of the Detail editor (stretch, twist, taper, pinch,
// bend, shear): one formula per kind on a point given in the reference
// object's own frame, the deformation of whole objects in that frame, and
// the interactive form the transform tool drives with its drag.
#pragma once

#include "core/kernel/axis_frame.h"

#include <cstdint>

struct Object;

enum DeformKind {
    DEFORM_STRETCH = 0,
    DEFORM_TWIST = 1,
    DEFORM_TAPER = 2,
    DEFORM_PINCH = 3,
    DEFORM_BEND = 4,
    DEFORM_SHEAR = 5,
};

// Limits of a deformation dialog.
enum DeformLimits {
    DEFORM_ENTIRE_AXIS = 0,
    DEFORM_BEGIN_END = 1,
};

// The parameters of one deformation, as its dialog holds them. amount is the
// scale factor (stretch, taper, pinch), the angle in degrees (twist) or the
// distance (bend, shear). axis chooses among the two other axes of the
// length axis in cyclic order (X -> Y, Z; Y -> Z, X; Z -> X, Y): 0 the first,
// 1 the second, 2 both (taper and pinch only).
struct DeformParams {
    int kind = DEFORM_STRETCH;
    double amount = 1.5;
    double begin = 0.0;
    double end = 100.0;
    int axis = 0;
    int length_axis = 2; // 0 X, 1 Y, 2 Z
    int limits = DEFORM_ENTIRE_AXIS;
    int smooth = 0;
};

// The defaults each dialog opens with.
DeformParams deform_defaults(int kind);

// The other two axes of a length axis, in cyclic order.
void deform_other_axes(int length_axis, int* first, int* second);

// One deformation ready to apply: the range [0, length] on the length axis
// of the frame, the kind with its amount, and the axes it works on. offset
// is the bend or shear displacement in the frame's own coordinates.
struct DeformSetup {
    int kind = DEFORM_STRETCH;
    AxisFrame frame{};
    double length = 0.0; // L; nothing moves when it is 0
    int length_axis = 2;
    int scale_axes[2] = {0, 0}; // taper, pinch: which other axes scale
    int other[2] = {0, 1};      // the two other axes, cyclic order
    double factor = 1.0;        // stretch, taper, pinch scale factor
    double angle = 0.0;         // twist, radians
    Vector offset{0, 0, 0};     // bend, shear
    int smooth = 0;
};

// The set-up of a dialog deformation in the reference frame and size.
// With Begin/End values the origin moves along the length axis to the
// smaller of the two and L = |End - Begin|; else L is the reference size on
// the length axis. A negative L is made positive, except for pinch.
DeformSetup deform_setup(const DeformParams& params, const AxisFrame& frame, const Vector& size);

// Deforms a point given in the set-up's local coordinates; 1 when it moved.
int deform_local_point(const DeformSetup& setup, Vector* local);

// Deforms a world point through the set-up's frame.
void deform_world_point(const DeformSetup& setup, Vector* world);

// Deforms the object's points: all of them, or with picked_only only those
// whose mark has the picked bit.
void deform_object_points(const DeformSetup& setup, Object* object, int picked_only);

// The interactive deformation of the transform tool: mode 4 twist, 5 taper,
// 6 pinch, 7 bend, 8 stretch, 9 shear, with the drag amount in pixels, the
// world drag vector, the X and Y axis switches and the smooth switch. The
// length axis is the reference's local Z, L its Z size made positive.
struct InteractiveDeform {
    int mode = 0;
    double amount = 0.0;
    Vector drag{0, 0, 0};
    int x_axis = 1;
    int y_axis = 1;
    int smooth = 0;
};
DeformSetup interactive_deform_setup(const InteractiveDeform& in, const FrameSize& reference);
