// The deform-tool object of Object/New/Deform Tool: a box lattice of points
// joined by edges along x, y and z, with no faces. Its axes sit at the box's
// low corner so that in the tool's own frame the lattice fills [0, size] on
// each axis, and its name "DTOOL_nx_ny_nz" records the section counts, which
// the Deform Tool command reads back.
#pragma once

struct Object;

// nx, ny, nz sections along x, y, z (each at least 1). "Too many points in
// tool" when the points or edges would pass 32767; "Not enough memory" when
// the object cannot be made; null after either.
Object* make_deform_tool_object(double x_size, double y_size, double z_size, int nx, int ny,
                                int nz);
