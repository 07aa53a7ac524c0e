// The colour of one face in the shade modes: the hit shading at the face's
// centre with the face's surface values and the scene's lights (no shadows),
// then the transmission blend.
#pragma once

#include "core/kernel/vector.h"

#include <cstdint>

class CScanlineHost;
struct RenderFace;
struct TraceRay;

// The face seen from eye at its centroid, as a packed pixel word: its colour
// (Color Shade) or its grey (B/W Shade). ray is the caller's record.
uint32_t shade_face_colour(CScanlineHost* host, TraceRay* ray, const Vector& eye, RenderFace* face,
                           const float centroid[3], bool colour);
