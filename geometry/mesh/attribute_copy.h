// Apply Attributes: the surface attributes, maps and blob settings of one
// object copied onto another.
#pragma once

struct Object;

// Copies the source's surface floats, lamp word, colour words, property
// bytes (all but the sixth), fog, particle settings (with a copy of its
// particle file name when it has one), fills every face of the destination
// with the source's colour, reflection and filter, replaces the
// destination's maps by copies of the source's (without Apply to Children)
// and copies the blob record. Nothing when both are the same object. When
// memory runs out the destination is left as it was and 0 is returned.
int copy_attributes(Object* destination, const Object* source);
