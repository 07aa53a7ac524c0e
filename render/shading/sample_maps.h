// Brushes and textures at a shading sample: the wrap methods that turn a
// point into image coordinates, the bilinear image lookup, and what each
// brush usage and each texture does to the sample. The ray tracer's shading
// and the scanline renderer share these; Applique uses the point sampler and
// the tracer's background the direction sampler.
#pragma once

#include "core/kernel/vector.h"

#include <cstdint>

struct BrushBumpMap;
struct BrushImage;
struct Object;
struct RenderMap;
struct ShadeSample;
struct TraceRay;

// Walks the hit object's maps in list order and applies each to the sample.
void apply_maps_at_sample(TraceRay* ray);
void apply_brush_at_sample(TraceRay* ray, const RenderMap* map);
void apply_altitude_brush(TraceRay* ray, const RenderMap* map);
void apply_texture_at_sample(TraceRay* ray, const RenderMap* map);
// 1 when an Environment brush of the hit object set the reflected colour.
int environment_brush_lookup(TraceRay* ray);
// Evaluates the object's light textures on a colour (lights only).
void apply_light_textures(TraceRay* ray, Object* light, Vector* colour);

// Image coordinates (u, v) of a point: 1, or 0 when it lies outside.
int brush_coords(const RenderMap* map, const Vector* point, float* u, float* v);
// The same without the depth and radius limits, with the world-space
// gradients of u and v.
int brush_coords_with_gradient(const RenderMap* map, const Vector* point, float* u, float* v,
                               Vector* gradU, Vector* gradV);
// The image colour at (u, v), 0..1 per channel; returns the genlock mask byte
// of the first texel (0 without a mask).
int brush_bilinear(const BrushImage* image, Vector* rgb, float u, float v, int wrapFlags);
// The two slopes of an altitude brush's slope map at (u, v), bilinear by
// the same columns and rows as the image; topDown tells the image's order of
// rows, which the slope values keep.
void brush_slopes_bilinear(const BrushBumpMap* slopes, bool topDown, float u, float v,
                           int wrapFlags, float* sx, float* sy);
// The image as an environment around the origin, looked up by direction.
void sphere_map_lookup(const BrushImage* image, Vector* rgb, const Vector* direction);
// Applique: 0 outside the brush, else the mask byte + 1.
int brush_sample_point(const RenderMap* map, Vector* rgb, const Vector* point);

// After a texture of mix m changed the sample: every group that changed goes
// back toward the saved value by weight (1 - m).
void blend_sample_back(ShadeSample* sample, const ShadeSample* saved, float weight);

// The sample point of a map: the hit point, or with rest points the point on
// the hit face's rest triangle at the face weights.
Vector map_sample_point(const TraceRay* ray, const RenderMap* map);
