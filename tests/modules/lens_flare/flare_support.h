// Helpers of the lens flare tests: a frame's objects with a camera and one
// light, a black 24-bit frame, entries of the built flare modules, a run of
// an entry through the program's effect host, and golden pictures kept as
// PNG files in tests/data/modules.
#pragma once

#include "core/kernel/list.h"
#include "core/kernel/vector.h"
#include "render/modules/fx_host.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Bar;
struct Object;

// The objects of a frame: "CAMERA" at the origin looking along +y, a view
// 1 wide and 0.75 high at distance 1 (the shape of a 64 x 48 frame), and
// the lights and blockers a test adds. Frees them at the end.
struct FlareScene {
    FlareScene();
    ~FlareScene();
    FlareScene(const FlareScene&) = delete;
    FlareScene& operator=(const FlareScene&) = delete;

    // A point light at the position with a halo size and a colour (0..255).
    Object* AddLight(Vector position, float size = 10.0f, Vector colour = {255.0f, 230.0f, 200.0f});
    // A triangle across the line of sight at depth y, each face filter
    // colour (R, G, B bytes) as given.
    Object* AddTriangle(float y, const uint8_t filter[3]);

    List objects;
    Object* camera;
};

// A black frame of 24-bit pixels, bottom row first.
struct FlareFrame {
    FlareFrame(int width = 64, int height = 48);
    int width, height, stride;
    std::vector<uint8_t> pixels;
    // Blue, green, red of the pixel at column x and row y from the top.
    std::array<uint8_t, 3> At(int x, int y) const;
    bool IsBlack() const;
};

struct BarFree {
    void operator()(Bar* bar) const;
};
using BarPtr = std::unique_ptr<Bar, BarFree>;

// A new entry of the named built module ("sunglare.qfx"), as the program
// makes one: defaults, initial flags, fields held big-endian.
BarPtr new_flare_entry(const char* module);
// Sets one field of an entry (native value) and the flags byte.
void set_flare_field(Bar* entry, int index, int32_t value);
void set_flare_flags(Bar* entry, uint8_t flags);

// What one run of an entry did.
struct FlareRun {
    int started = 0; // the effect's init result
    int calls = 0;   // render_frame calls until it returned 0
    bool finished = false;
    std::vector<std::array<int32_t, 4>> dirty; // each call's dirty rectangle
};

// Runs the entry's global effect over the frame as the render output does:
// start, render_frame until it returns 0 (at most `limit` calls), finish.
FlareRun run_flare(Bar* entry, const List* objects, FlareFrame& frame, FxHost& host,
                   int limit = 1000000, int32_t aspect_x = 1, int32_t aspect_y = 1);

// Compares the frame with tests/data/modules/<name>.png, each channel within
// tolerance (matches_golden_png: SOLVANE_UPDATE_GOLDEN=1 writes the golden
// instead; a mismatch writes the actual picture into the test output).
::testing::AssertionResult matches_flare_golden(const FlareFrame& frame, const char* name,
                                                int tolerance = 1);
