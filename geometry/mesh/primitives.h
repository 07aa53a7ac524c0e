// Primitive meshes of Object/New/Primitive: sphere, tube, cone, torus, disk
// and plane, built as triangle meshes about the origin from a few parameters.
// All but the plane are rings of points joined by a shared ring-grid
// builder: each ring's points are joined around, neighbouring rings by
// vertical and diagonal edges into two triangles per section, with optional
// poles closing the ends or a wrap that joins the last ring to the first.
// A refusal is told to the user once and gives null.
#pragma once

struct Object;

// An object with the edges and faces of a grid of `rings` rings of n points;
// the points are left for the caller. Points: the start pole (when present)
// is point 0, then ring after ring, then the end pole. With wrap the end
// pole is ignored and the last ring joins the first; with stagger the seam
// joins ring point i to first-ring point (i + rings / 2) mod n.
// "Illegal Parameters" for n < 3, rings < 1 or a count above 32767.
Object* make_ring_grid(int n, int rings, bool start_pole, bool end_pole, bool wrap, bool stagger);

// The point number of ring k's point i in such a grid.
inline int ring_point(int n, bool start_pole, int k, int i)
{
    return (start_pole ? 1 : 0) + k * n + i;
}

Object* make_sphere(double radius, int n, int m, bool stagger);
Object* make_tube(double radius, double height, int n, int m, bool stagger, bool close_top,
                  bool close_bottom);
Object* make_cone(double radius, double height, int n, int m, bool stagger, bool close_bottom);
// A staggered torus needs an even number of tube sections.
Object* make_torus(double ring_radius, double tube_radius, int n, int m, bool stagger);
Object* make_disk(double radius, int n);
// a horizontal and b vertical sections in the XZ plane; "Illegal parameters"
// when a or b is below 1 or a count passes 32767.
Object* make_plane(double width, double height, int a, int b);
