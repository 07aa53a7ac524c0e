// The blob field: perfect-sphere objects (type 0) of one hierarchy are field
// elements, and the blob surface is where their summed field crosses the
// threshold 0.6. This header holds the field itself, the blob attribute
// records of a hierarchy and the radius conversion between the visible radius
// the user edits and the field radius.
#pragma once

#include "core/model/object_hierarchy.h"

#include <cstdint>

struct BlobAttributes;
struct Object;
struct Vector;

// The field threshold and the strength of an element without a record.
constexpr double BLOB_THRESHOLD = 0.6;
constexpr float BLOB_DEFAULT_STRENGTH = 1.0f;
constexpr uint16_t BLOB_DEFAULT_DENSITY = 8;
constexpr int BLOB_MAX_DENSITY = 32767;

// The strength an element contributes with (1.0 without a record).
float blob_strength(const Object* element);

// The field value at a point: the sum over the elements (the type-0 objects of
// the hierarchy from first onward) of s·(1 - d²/r²)², taken by the elements
// whose field radius r (first size component) reaches past the point, minus
// 0.6; -1.0 when no element reaches it. Inside is a value not below zero as a
// 32-bit float, so 0.0 and -0.0 are inside.
double blob_field(const Object* first, const Vector* point);
bool blob_inside(double value);

// The factor from the visible radius to the field radius divides the radius
// by sqrt(1 - sqrt(0.6 / |s|)); it applies to strengths above 0.6 only.
// Returns 0 for the other strengths (the radius is kept).
double blob_radius_factor(float strength);

// Gives every object of the hierarchy (from its root) that lacks a record the
// record {1.0, 0.6, root's density}, and sets every record's density to the
// root's density (8 when the root has no record). 0 when a record could not
// be made ("Not enough memory" has been shown); the objects before it have
// theirs.
int set_blob_defaults(Object* object);

// A new record {1.0, 0.6, 8}, or null.
BlobAttributes* new_blob_attributes();

// Frees the record of every object of the hierarchy from its root.
void free_blob_attributes(Object* object);
