/*
 * Sets up a render map as an altitude brush over the image and returns a closure that samples it
 * at each point, reporting the red channel as the level.
 */
#include "editors/detail/applique_brush.h"

#include "render/brushes/brush_image.h"
#include "render/renderer/render_records.h"
#include "render/shading/sample_maps.h"

#include <memory>

AppliqueSampler applique_brush_sampler(const BrushImage* image, const FrameSize& worldAxes,
                                       uint16_t flags, uint16_t value)
{
    // Every copy of the sampler shares this map and keeps it alive. The image it points to is not
    // kept alive by it.
    auto map = std::make_shared<RenderMap>();
    map->kind = RMAP_BRUSH;
    map->brush = const_cast<BrushImage*>(image);
    map->axes = worldAxes;
    map->flags = flags;
    map->usage = BRUSH_USAGE_ALTITUDE;
    map->value = value;
    map->mix = 1.0f;
    return [map](const Vector& point, float* level) {
        Vector rgb{0, 0, 0};
        // When a sample fails the closure returns false and leaves *level unchanged.
        if (!brush_sample_point(map.get(), &rgb, &point))
            return false;
        *level = rgb.x;
        return true;
    };
}
