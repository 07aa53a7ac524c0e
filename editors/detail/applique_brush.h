// The brush image of Applique sampled at the points of an object: the
// applique engine's sampler over brush_sample_point.
#pragma once

#include "geometry/mesh/applique.h"

#include <cstdint>

struct BrushImage;

// Samples the image as an altitude brush with these flags placed at the
// world axes; the level is the red channel (0 to 1). The image must outlive
// the sampler.
AppliqueSampler applique_brush_sampler(const BrushImage* image, const FrameSize& worldAxes,
                                       uint16_t flags, uint16_t value);
