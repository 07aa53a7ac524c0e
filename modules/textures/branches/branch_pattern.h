// The branch pattern that embers and twigs draw: soft lines radiating from
// the texture's origin in the plane of its X and Y axes, forking at every
// unit of radius so that each ring holds twice the lines of the one inside.
// The lines are painted into colour, reflect and filter and may raise a bump.
// No Qt; the two modules differ only in their warp noise and their reflect.
#pragma once

#include "modules/api/texture_module.h"
#include "modules/textures/framework/noise_lattice.h"

// Parameter slots shared by both modules.
enum BranchSlot {
    BRANCH_COUNT = 0,  // branch count factor
    BRANCH_WIDTH = 1,  // line width 0..1
    BRANCH_COLOR = 2,  // 2..4 colour, 0..255
    BRANCH_SLOT5 = 5,  // embers: distance traveled; twigs: reflect red
    BRANCH_SLOT6 = 6,  // embers: travel magnitude; twigs: reflect green
    BRANCH_SLOT7 = 7,  // embers: reflect level; twigs: reflect blue
    BRANCH_FILTER = 8, // 8..10 filter colour, 0..255
    BRANCH_NOISE = 11, // 11..14 M1, V1, M2, V2
    BRANCH_BUMP = 15,  // bump strength -1..1; 0 is off
};

enum class BranchKind {
    Twigs,  // plain lattice noise; reflect is a colour in slots 5..7
    Embers, // noise that travels on a circle; reflect is one level in slot 7
};

// Ring numbers above this give the same angle steps as this one: the step
// between two lines is then far below what a double resolves anyway.
constexpr double BRANCH_MAX_RING_POWER = 64.0;

// The branch value at a plane point, 0 (between lines) to 1 (on a line's
// centre). `count` is the branch count factor, `width` the line width.
// Points too far out for the angle to be computed give 0.
double branch_value(double x, double y, double count, double width);

// One shading sample: changes its colour, reflect, filter and normal.
// Leaves it as it was when a size of the axes is zero.
void branch_evaluate(const NoiseLattice& lattice, BranchKind kind, const TextureParams& params,
                     TextureSample& sample, const float point[3], const TextureAxes& axes);

// The two modules' patterns, as their evaluate routines call them.
void embers_pattern(const NoiseLattice& lattice, const TextureParams& params, TextureSample& sample,
                    const float point[3], const TextureAxes& axes);
void twigs_pattern(const NoiseLattice& lattice, const TextureParams& params, TextureSample& sample,
                   const float point[3], const TextureAxes& axes);
