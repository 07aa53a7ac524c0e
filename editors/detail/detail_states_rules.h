// The rules of the States commands that need no window: the Tween To
// percentage and the checks of Import's source object.
#pragma once

struct Object;

// What a "Tween Percentage" answer does.
enum TweenAnswer : int {
    TWEEN_NOTHING = 0, // 0 (either sign): no change, no message
    TWEEN_APPLY = 1,   // blend by the fraction
    TWEEN_ILLEGAL = 2, // outside -100..200: "Illegal value"
};
// The fraction of a percentage: 100 is exactly 1, -100..200 is value / 100.
TweenAnswer tween_fraction(float percent, double* fraction);

// Why Import refuses a source, or null when it may copy from it. group: the
// object and its descendants are matched with the source's pairwise.
const char* import_refusal(const Object* object, const Object* source, bool group);
