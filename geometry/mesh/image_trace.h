// Tracing the opaque regions of a picture mask into closed outlines: every
// boundary between opaque and transparent pixels becomes a loop of corner
// points, nested as the regions are (outlines at odd depths, holes at even
// ones), with pixel steps smoothed into slopes and straight runs reduced to
// chords. Engine code for Object/Convert Image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A picture reduced to opaque (1) and transparent (0) pixels, row 0 at the
// top. Everything outside it counts as transparent.
struct ImageMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> cells; // width x height, row after row
    bool opaque(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && cells[std::size_t(y) * width + x];
    }
};

// A point of a loop, in half-pixel units: the pixel corner at column c and
// row r is (2c, 2r), so midpoints stay whole numbers. twin is the index,
// in the same loop, of the point it was split from where a hole is bridged
// into its outline (-1 for none).
struct ContourPoint {
    int32_t x = 0;
    int32_t y = 0;
    int32_t twin = -1;
};

// Loops run with the opaque side on their left as seen on the picture (row
// numbers growing downward), so outlines run counter-clockwise on the
// picture and holes clockwise.
struct ContourLoop {
    std::vector<ContourPoint> points;
    std::vector<int> children; // holes of an outline, islands of a hole
    int parent = -1;           // the enclosing loop, -1 at the top
    int depth = 1;             // 1 an outline, 2 a hole in it, 3 an island...
};

// Every loop of the mask, in the order their first pixels come in the
// picture (row by row, left to right), each simplified as it closes. The
// loops at the top have parent -1. False when memory ran out.
bool trace_image_mask(const ImageMask& mask, std::vector<ContourLoop>* loops);

// The two simplification steps, each a walk from the loop's first point:
// pixel steps one pixel long become their midpoints, then runs of points
// that stay within about two thirds of a pixel of a chord are reduced to the
// chord's ends. Loops of fewer than four points are left as they are.
void merge_pixel_steps(std::vector<ContourPoint>* points);
void reduce_to_chords(std::vector<ContourPoint>* points);
