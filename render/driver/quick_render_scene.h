// The scene of a QuickRender: copies of the editor's objects, a camera
// placed where the editor's perspective view looks from, an optional light
// source placed by two angles around the view, and the QuickRender settings.
// The editor's command gathers what its view shows into QuickRenderView; the
// sheet's values come in QuickRenderValues.
#pragma once

#include "core/kernel/axis_frame.h"
#include "core/kernel/list.h"
#include "render/driver/render_settings.h"

#include <cstdint>
#include <string>

struct Object;

// The lamp word of the camera that QuickRender and the attribute preview
// place for their view.
constexpr uint16_t QUICK_CAMERA_LAMP = 100;

class CRenderOutput;
class CScene;

// What QuickRender takes from the editor.
struct QuickRenderView {
    const List* objects = nullptr; // the editor's top-level objects
    bool perspectivePresent = false;
    AxisFrame viewFrame{};     // the perspective view's frame (origin: the eye)
    double distance = 1.0;     // view distance
    double visibleWidth = 1.0; // zone extent / (view scale x zoom)
    double visibleHeight = 1.0;
    bool zoneOn = false;
    double zone[4] = {0.0, 0.0, 1.0, 1.0}; // left, top, right, bottom, fractions of the view
    // The Stage editor: its project's scene (null in the other editors), from
    // which the render takes its settings and the actors' "CAMERA"; whether
    // it looks through that camera, and its second camera-view flag. In the
    // camera view with that flag clear the camera stays as the project
    // placed it; otherwise it is placed from the perspective view.
    const CScene* projectScene = nullptr;
    bool cameraView = false;
    bool secondCameraViewFlag = false;
};

// The values of the QuickRender settings sheet.
struct QuickRenderValues {
    // General, Anti-Alias and Options pages
    RenderGeneralValues general;
    // Lighting
    int addLight = 1;
    double lightHorizontal = 0.0; // degrees
    double lightVertical = 0.0;
    uint8_t lightColor[3] = {255, 255, 255};
    double intensity = 255.0; // the light's colour x intensity / 255 on a 0..255 scale
    // Globals
    uint8_t background[3] = {0, 0, 0};
    uint8_t ambient[3] = {40, 40, 40};
    double defocus = 0.0; // pixels
    std::string globalBrush;
    std::string backdrop;
    // Stars and fog
    double fogLength = 0.0;
    uint8_t fogColor[3] = {128, 128, 128};
    double fogTop = 0.0;
    double fogBottom = 0.0;
    double starDensity = 0.0;
    double starSize = 1.0;
    double starColor = 0.0;
    // As the sheet remembers them: set after the first OK; "Add Light
    // Source" kept apart for renders with global settings (1) and without (0).
    bool valid = false;
    int addLightSlot[2] = {1, 1};
};

// The render mode of a radio index of the sheet.
inline int quick_render_mode(int modeIndex)
{
    return 5 - modeIndex;
}

// The light's world position: the view-local point (sin a cos b,
// 1 - cos a cos b, sin b) x distance taken through the view frame.
Vector quick_light_position(const AxisFrame& view, double distance, double horizontalDeg,
                            double verticalDeg);

// The rendering zone from the view's zone fractions, kept inside the image:
// x in 0..width-1 and its right edge in x+1..width, likewise vertically.
struct ZoneRect {
    uint32_t x, y, width, height;
};
ZoneRect quick_render_zone(bool zoneOn, const double zone[4], int width, int height);

// The four fog values from length, top and bottom: length, top, bottom
// truncated, top - bottom truncated; fog is off (first and fourth 0) when
// the fourth is below 1 or the length negative.
void quick_fog(double length, double top, double bottom, float fog[4]);

// Sets the frame each brush of the object and its children shows: 0, or
// for an AVI brush the entry's last sequence number within 1..the AVI's
// frame count; a numbered image sequence gets its name's number set to 1.
void set_quick_brush_frames(Object* object);

// Whether the view allows a QuickRender: a perspective pane, or the Stage
// editor looking through its camera.
bool quick_render_view_usable(const QuickRenderView& view);

// Whether the camera is placed from the perspective view (else the Stage
// project's camera stays as it is).
bool quick_camera_from_view(const QuickRenderView& view);

// Fills the output's scene; 1, or 0 after "Requires Perspective View
// Displayed", "Not enough memory" or, in the Stage editor, "Can't find
// camera object" (the scene is left empty).
//
// In the other editors the scene starts from the defaults and takes the
// sheet's background, ambient light, global brush, backdrop, stars and fog,
// and a new "CAMERA" heads its list. In the Stage editor it starts from the
// project's scene settings and its camera is the copied object named
// "CAMERA" that belongs to an actor.
int build_quick_render(CRenderOutput& output, const QuickRenderView& view,
                       const QuickRenderValues& values, void* messageWindow);
