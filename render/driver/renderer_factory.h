// The renderer of a render mode: 0-3 the wire and shade renderer, 4 the
// scanline renderer, 5 the ray tracer.
#pragma once

#include <functional>
#include <memory>
#include <string>

class CRenderer;

constexpr int RENDER_MODE_COUNT = 6;

using RendererFactory = std::function<std::unique_ptr<CRenderer>(int mode, std::string* why)>;

// The renderer for the mode, or null with the reason in *why (a mode that
// does not exist, or one whose renderer this build does not have).
std::unique_ptr<CRenderer> make_renderer(int mode, std::string* why);
