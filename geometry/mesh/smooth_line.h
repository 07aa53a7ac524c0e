// Smooth Edge Line and Smooth Fracture: the line of picked edges is fitted
// by a smooth curve of the complexity the user asks for ("Curve
// Complexity:"); Smooth Edge Line moves the line's points onto it, Smooth
// Fracture splits every edge of the line and puts the old and the new
// points on it.
#pragma once

struct MeshEditor;

// 1 when the object changed. An open line keeps its first and last points.
// A complexity below 2, or above the line's edge count less 1 (less 2 when
// closed), gives "Illegal value"; Cancel ends the command.
int smooth_edge_line(MeshEditor* editor, bool fracture);
