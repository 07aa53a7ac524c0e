// Edge lines: chains of picked edges of the current object. The editor keeps
// an established line between commands (Set Edge Line) and builds a working
// line within one command; Fill stitches faces between the two, Smooth moves
// a line onto a fitted curve. A line of n edges holds the n edge numbers in
// chain order and the n + 1 point numbers along it, in one block; it is
// closed when its first and last points are the same.
#pragma once

#include <cstdint>

struct Object;

struct EdgeLine {
    uint16_t* edges = nullptr;  // the block: n edge numbers, then n + 1 point numbers
    uint16_t* points = nullptr; // inside the block
    uint16_t count = 0;         // n; an empty line has no block
};

inline bool edge_line_closed(const EdgeLine* line)
{
    return line->count > 0 && line->points[0] == line->points[line->count];
}

// Frees the line's block and empties it.
void free_edge_line(EdgeLine* line);

// Makes the line from the picked edges (in any order) and orders it into a
// chain. 0 when the list is empty or cannot be ordered (the message was
// shown, the line is left empty), 1 otherwise.
int set_edge_line(EdgeLine* line, const Object* object, const uint16_t* picked, int count);

// Reorders the n edge numbers in place into a chain and writes the n + 1
// chain points. An open chain starts at the first listed edge with a free
// end, at that end; a closed one at the first listed edge's first point.
// 1, or 0 after "Object is improperly constructed -- use Check Obj." or
// "Bad edge list ... ignored".
int order_edge_line(uint16_t* edges, uint16_t* points, int n, const Object* object);

// Reverses both arrays in place.
void reverse_edge_line(uint16_t* edges, uint16_t* points, int n);
// Rotates a closed line by one edge: the first edge goes to the end, the
// points shift by one and the last point repeats the new first.
void rotate_edge_line(uint16_t* edges, uint16_t* points, int n);
