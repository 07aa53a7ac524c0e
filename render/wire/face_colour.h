// The colour of one face in the shade modes, from the hit shading with the
// face's surface values, the scene's lights and the transmission blend.
#pragma once

#include <cstdint>

class CRenderer;
struct RenderFace;

// The face seen from the camera at its centroid, as red, green and blue
// bytes; colour (Color Shade) or grey (B/W Shade).
uint32_t shade_face_colour(CRenderer* renderer, RenderFace* face, const float centroid[3],
                           bool colour);
