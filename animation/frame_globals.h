// The frame globals: what the GLOBALS actor's bars say of the whole scene at
// a frame (sky colours, ambient light, fog, stars, the global brush and the
// backdrop, the scene's central box and the global effects), written into
// the scene record for the renderer and the global effect modules.
#pragma once

#include <cstdint>

struct Actor;
struct Bar;
struct List;
struct SceneGlobals;

// The values the globals write, back to none: colours black, no fog, no
// stars, no pictures, no box.
void clear_frame_globals(SceneGlobals* globals);

// How far the star field has travelled at (frame, subFrame): each globals
// bar adds its speed for every frame it has run, easing in and out over its
// ease frames. Time runs as frame + subFrame / 256, and a bar that has ended
// keeps what it added.
double star_travel(const List* globalsBars, int frame, int subFrame);

// The scene's central box at a frame: centre and extent per axis (centre x,
// extent x, centre y, extent y, centre z, extent z), from the GLOBALS actor's
// position and size tracks (default position 0, size 1024). An extent is
// twice the size, at least 128 unless it is 0.
void globals_box(const Actor* globals, int frame, int subFrame, int lastFrame, float out[6]);

// Data words of a globals bar.
enum GlobalsWord {
    GLOBALS_BRUSH_SEQUENCE = 1,
    GLOBALS_STAR_DENSITY = 2,
    GLOBALS_TRANSITION = 3,
    GLOBALS_AMBIENT = 4,
    GLOBALS_HORIZON = 7,
    GLOBALS_ZENITH = 10,
    GLOBALS_NADIR = 13,
    GLOBALS_FOG_COLOR = 16,
    GLOBALS_FOG_BOTTOM = 19,
    GLOBALS_FOG_TOP = 20,
    GLOBALS_FOG_LENGTH = 21,
    GLOBALS_BACKDROP_SEQUENCE = 22,
    GLOBALS_STAR_SATURATION = 87,
    GLOBALS_STAR_SIZE = 88,
    GLOBALS_STAR_SPEED = 89,
    GLOBALS_EASE_IN = 90,
    GLOBALS_EASE_OUT = 91,
};
// The backdrop's name: a fixed field of 256 bytes at this offset of the bar.
constexpr int GLOBALS_BACKDROP_OFFSET = 108;
constexpr int GLOBALS_BACKDROP_SIZE = 256;
