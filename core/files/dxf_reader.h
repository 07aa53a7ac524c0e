// Reads an ASCII DXF file into new objects. The BLOCKS and ENTITIES sections
// are read; 3DFACE, POLYLINE (polyface and polygon meshes, 3D and 2D
// polylines), LINE, POINT, CIRCLE, ARC, TRACE, SOLID and INSERT become
// points, edges and faces; identical points, edges and faces merge; entities
// are grouped into objects by the load options; the result is finally moved
// and scaled into a workable range. Hostile files are bounded: counts,
// indices, insert repetitions and nesting are checked before use.
#pragma once

#include "core/files/dxf_options.h"

struct List;

// Reads the file and appends the new objects to the tail of objects.
// 1, or 0 after its message with the list untouched.
int read_dxf(const char* file_name, List* objects, const DxfLoadOptions& options);
