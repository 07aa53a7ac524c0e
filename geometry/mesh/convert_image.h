// Object/Convert Image: a picture (or one AVI frame) becomes a flat object in
// the XZ plane whose edges outline the picture's opaque regions and, when
// asked, whose triangles fill them. In a picture of 256 colours or fewer
// palette index 0 is transparent and every other index opaque; in a 24-bit
// picture black is opaque and every other colour transparent.
//
// The Detail editor loads the file (load_render_picture, telling "Error
// loading image file." when that fails), then calls image_mask_of and
// convert_image_mask, and adds the object it gets.
#pragma once

#include "geometry/mesh/image_trace.h"

#include <functional>

class COffscreenBitmap;
struct Object;

// The mask of an 8-, 24- or 32-bit picture, top row first. False for other
// depths or when memory ran out.
bool image_mask_of(const COffscreenBitmap& bitmap, ImageMask* mask);

// Asked when an outline cannot be filled with faces ("FaceLoop() error: show
// results ?"): true keeps what was made and stops filling, false abandons
// the conversion. The default asks the user through the message sink.
using ShowResultsQuestion = std::function<bool()>;

// The traced object centred on the origin, one unit a pixel, the picture's
// top toward +Z, with duplicate points and edges removed; named "IMAGE".
// Null, with the user told why, for a blank picture ("Blank image - no
// object created"), a result past the element limits ("Too many points in
// object", and the same for edges and faces), an abandoned filling, or
// memory running out.
Object* convert_image_mask(const ImageMask& mask, bool addFaces,
                           const ShowResultsQuestion& ask = {});
