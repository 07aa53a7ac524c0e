// Writes an object and its whole subtree as an ASCII DXF file that holds only
// an ENTITIES section: each face as a 3DFACE entity, or each object's faces
// as one PolyFace Mesh (a POLYLINE with vertices). Points are written as the
// object stores them. Lines end in CR LF, as DOS programs expect.
#pragma once

#include "core/files/dxf_options.h"

#include <cstdio>

struct Object;

// Writes the file; 1, or 0 after "Can't create output file" or "Error
// writing DXF object file" (the previous file, if any, is left as it was).
int write_dxf(const char* file_name, const Object* object, const DxfSaveOptions& options);

// One group each: the code right-aligned in three columns, then the value.
// 0 when the stream reports an error.
int dxf_write_string(FILE* stream, int code, const char* text);
// Integral values (equal to their own truncation to a 32-bit integer) with
// one decimal, others with six.
int dxf_write_real(FILE* stream, int code, double value);
int dxf_write_int(FILE* stream, int code, long value);

// The faces of one object as 3DFACE entities, and as one PolyFace Mesh (no
// entity for an object without faces). colour < 0 leaves group 62 out.
int dxf_write_faces(const Object* object, FILE* stream, const char* layer, int colour);
int dxf_write_polyface(const Object* object, FILE* stream, const char* layer, int colour);
