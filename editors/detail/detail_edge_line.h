// The edge line of the Detail editor: a run of edges of the current object
// with the points along it, which Fill to Edge Line fills up to. One block
// holds n edge numbers followed by the n + 1 point numbers they join (n x 4
// + 2 bytes); the editor keeps the established line, a working line, and the
// copy taken with the undo copy.
#pragma once

#include <cstddef>
#include <cstdint>

struct DetailEdgeLine {
    uint16_t* block = nullptr;  // n edge numbers, then n + 1 point numbers
    uint16_t* points = nullptr; // the point numbers inside the block
    uint16_t count = 0;         // n
};

// Bytes of the block of a line of n edges.
inline std::size_t edge_line_bytes(int count)
{
    return static_cast<std::size_t>(count) * 4 + 2;
}

// Whether the line holds a block (a line of 0 edges still has its one point).
inline bool edge_line_exists(const DetailEdgeLine& line)
{
    return line.block != nullptr;
}

// Frees any block of the line, then makes a zeroed one for count edges. 1, or
// 0 when memory is short (the line is then empty).
int edge_line_alloc(DetailEdgeLine* line, int count);
// Frees the block and empties the line.
void edge_line_free(DetailEdgeLine* line);
// Makes target a copy of source (an empty source empties target). 1, or 0
// when memory is short (target is then empty).
int edge_line_copy(DetailEdgeLine* target, const DetailEdgeLine& source);
