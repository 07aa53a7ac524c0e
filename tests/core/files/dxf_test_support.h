// Meshes and text files for the DXF tests.
#pragma once

#include "core/model/object.h"

#include <string>

// A cube from lo to hi on every axis: 8 points, 18 edges, 12 faces.
Object* make_dxf_cube(float lo, float hi, const char* name = "cube");

// The file's text with CR LF turned into LF.
std::string read_text(const std::string& path);
void write_text(const std::string& path, const std::string& text);
