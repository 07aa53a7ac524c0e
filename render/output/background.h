// The background painted into a frame before it is rendered: a backdrop
// picture, or a sky-and-ground gradient, and then a star field. Each writes
// the image target's 24-bit rows directly, using its size, zone, camera and
// pixel aspect; the renderer later blends its pixels over it.
#pragma once

class CImageTarget;
class CrtRand;

// Loads the picture (or frame `frame` of an AVI file) and puts it over the
// whole image: copied when its size is the image's, else scaled by nearest
// neighbour. 0 when it does not load (the loader told the user when a
// message window was given).
int paint_backdrop(void* messageWindow, CImageTarget* target, const char* fileName, int frame);

// Colours 0..1: the horizon colour, blending to the zenith colour straight
// up and to the nadir colour straight down.
void paint_gradient(CImageTarget* target, const float horizon[3], const float zenith[3],
                    const float nadir[3]);

// density x 10^6 stars scattered over the sky ball, seen through the camera.
// `random` is the render's own generator; it is seeded with 0 so that every
// frame shows the same field. `offset` moves the field, `colorRandomness`
// (0..1) tints the stars, `size` (at least 1) scales them.
void paint_stars(CImageTarget* target, CrtRand* random, double density, double offset,
                 double colorRandomness, double size);

// How far (0..32767) a star offset moves the field along its second axis:
// trunc(offset x 32768) & 0x7FFF, with 1 added to a negative offset first.
int star_field_shift(double offset);
