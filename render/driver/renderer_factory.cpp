/*
 * Chooses and configures the renderer for a render mode. make_renderer checks the mode and builds
 * the matching renderer, and apply_quick_options then copies the request's quick-mode settings
 * into it when it is a wire and shade renderer.
 */
#include "render/driver/renderer_factory.h"

#include "render/renderer/renderer.h"
#include "render/scanline/scanline_renderer.h"
#include "render/tracer/ray_tracer.h"
#include "render/wire/wire_renderer.h"

std::unique_ptr<CRenderer> make_renderer(int mode, std::string* why)
{
    // Out-of-range modes, negatives included, return null; why is filled only when a pointer is
    // given.
    if (mode < 0 || mode >= RENDER_MODE_COUNT) {
        if (why)
            *why = "Render mode " + std::to_string(mode) + " does not exist";
        return nullptr;
    }
    if (mode <= 3)
        return std::make_unique<CWireRenderer>();
    if (mode == 4)
        return std::make_unique<CScanlineRenderer>();
    return std::make_unique<CRayTracer>();
}

void apply_quick_options(CRenderer* renderer, const QuickModeOptions& options)
{
    // Any other renderer type, or a null renderer, makes the call do nothing.
    auto* wire = dynamic_cast<CWireRenderer*>(renderer);
    if (!wire)
        return;
    // The colour is 0x00BBGGRR, so the low byte is red: 0x00FF8000 gives pack_pixel(0x00, 0x80,
    // 0xFF). Sphere points below 12 become 12, and ground points below 2 become 2.
    const uint32_t c = options.lineColor;
    wire->options.lineColor = pack_pixel(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
    wire->options.showLines = options.showLines != 0;
    wire->options.spherePoints = options.spherePoints < 12 ? 12 : options.spherePoints;
    wire->options.groundDivisions = options.groundPoints < 2 ? 2 : options.groundPoints;
}
