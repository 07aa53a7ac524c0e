#include "render/driver/renderer_factory.h"

#include "render/renderer/renderer.h"

std::unique_ptr<CRenderer> make_renderer(int mode, std::string* why)
{
    if (mode < 0 || mode >= RENDER_MODE_COUNT) {
        if (why)
            *why = "Render mode " + std::to_string(mode) + " does not exist";
        return nullptr;
    }
    // The wire and shade renderer, the scanline renderer and the ray tracer
    // join here as they are built.
    if (why)
        *why = "No renderer is available for render mode " + std::to_string(mode);
    return nullptr;
}
