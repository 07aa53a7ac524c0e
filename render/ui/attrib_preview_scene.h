// The scene of the attribute sheet's sample preview, without any window: a
// camera and a light seen from one of six sides, the sample (a bevelled
// plate, a sphere or a copy of the edited object) carrying the sheet's
// current surface, an optional chequered backdrop, and the renderer chosen
// for it. The preview panel steps the renderer in idle time.
#pragma once

#include "core/kernel/axis_frame.h"
#include "render/ui/attrib_maps.h"

#include <functional>
#include <memory>

class CRenderer;
class CScene;
class COffscreenBitmap;
struct Object;

constexpr int PREVIEW_PLANE = 0;
constexpr int PREVIEW_SPHERE = 1;
constexpr int PREVIEW_OBJECT = 2;

// Render choices of the preview's popup menu.
constexpr int PREVIEW_DEFAULT = 0;
constexpr int PREVIEW_TRACE = 4;
constexpr int PREVIEW_SCAN = 5;

// Render modes the scene is given, in the render output's numbering.
constexpr int PREVIEW_MODE_SCANLINE = 4;
constexpr int PREVIEW_MODE_TRACE = 5;

struct PreviewOptions {
    int shape = PREVIEW_PLANE;
    int size = 0; // 0 100x100, 1 Obj. Size
    int backdrop = 0;
    int envMap = 0;
    int view = 0; // 0 Front, 1 Right, 2 Top, 3 Back, 4 Left, 5 Bottom
    int alignToWorld = 0;
    int choice = PREVIEW_DEFAULT;
};

// Render mode of the options: the scanline renderer for Scan, or for the
// object with Default; the ray tracer otherwise.
int preview_render_mode(const PreviewOptions& options);

// The frame of a view index (0 to 5; others give Front).
AxisFrame preview_view_frame(int view);

// The scale of the sample: 1, or with Obj. Size or the object shape the
// largest extent of the bounds x 0.01 (1 when none is positive).
double preview_scale(const PreviewOptions& options, const AttribBounds& bounds);

// The bevelled plate of the Plane sample, in its own coordinates.
Object* make_preview_plate();

// A flat grid of a by b cells, width x height in the XZ plane, centred on
// the origin; null for counts beyond an object's limits.
Object* make_preview_grid(float width, float height, int a, int b);

// Writes the sheet's surface into the sample; strip for plate and sphere.
using PreviewStore = std::function<int(Object* sample, bool strip)>;

// Fills the scene for the options and a window of width x height: camera,
// light, sample, backdrop. `edited` may be null (the sample is then a
// sphere). 0 when an object cannot be made; the scene is then empty.
int build_preview_scene(CScene& scene, const PreviewOptions& options, int width, int height,
                        const Object* edited, const AttribBounds& bounds,
                        const PreviewStore& store);

// Fills a 10 x 10, 24-bit environment image: random hues, blended towards
// white at the top and towards black at the bottom.
int make_preview_environment(COffscreenBitmap& image);

// Gives a renderer that has begun the environment image (left out when it
// cannot be made).
void add_preview_environment(CRenderer& renderer);
