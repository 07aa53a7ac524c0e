// Scenes of the scanline and wire renderer tests and benchmarks, built in
// code. The two-sphere scene: a ground at height 0, a red and a blue
// sphere, a mirror wall behind them, a glass box in front, two point
// lights that cast shadows, a sky gradient, seen at 160 x 120.
#pragma once

#include "core/model/scene.h"

#include <memory>

class CPackedTarget;

// Fills the scene (mode as given) with the two-sphere scene. Perfect spheres
// are meshed by the renderer; with meshSpheres > 0 they are replaced by
// mesh spheres of 2 x meshSpheres x meshSpheres / 2 triangles each and the
// scene holds `sphereCount` of them in two rows (the benchmark scene).
void build_two_sphere_scene(CScene* scene, int mode, int meshSegments = 0, int sphereCount = 2);

// The camera of that scene on a target of width x height.
std::unique_ptr<CPackedTarget> two_sphere_target(int width, int height);
