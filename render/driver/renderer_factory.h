// The renderer of a render mode: 0-3 the wire and shade renderer, 4 the
// scanline renderer, 5 the ray tracer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CRenderer;

constexpr int RENDER_MODE_COUNT = 6;

using RendererFactory = std::function<std::unique_ptr<CRenderer>(int mode, std::string* why)>;

// The settings of the quick modes (0-3) that the wire and shade renderer
// takes from the request.
struct QuickModeOptions {
    uint32_t lineColor = 0x00ffffff; // 0x00BBGGRR
    int showLines = 0;
    int spherePoints = 12;
    int groundPoints = 12;
};

// The renderer for the mode, or null with the reason in *why (a mode that
// does not exist).
std::unique_ptr<CRenderer> make_renderer(int mode, std::string* why);

// Hands the quick-mode settings to a wire and shade renderer; other
// renderers take nothing of them.
void apply_quick_options(CRenderer* renderer, const QuickModeOptions& options);
