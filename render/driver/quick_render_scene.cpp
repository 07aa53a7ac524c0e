#include "render/driver/quick_render_scene.h"

#include "core/kernel/message_sink.h"
#include "core/kernel/strings.h"
#include "core/model/object.h"
#include "core/model/object_copy.h"
#include "platform/video/avi_reader.h"
#include "platform/video/avi_types.h"
#include "render/driver/render_output.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;
constexpr uint16_t kLightType = 256;
constexpr uint16_t kLightLamp = 1;

Vector through(const AxisFrame& f, double x, double y, double z)
{
    return Vector{float(f.origin.x + f.axes.X.x * x + f.axes.Y.x * y + f.axes.Z.x * z),
                  float(f.origin.y + f.axes.X.y * x + f.axes.Y.y * y + f.axes.Z.y * z),
                  float(f.origin.z + f.axes.X.z * x + f.axes.Y.z * y + f.axes.Z.z * z)};
}

void tell(void* window, const char* text)
{
    if (window)
        report_message(text, {}, ICON_WARNING, window);
}

} // namespace

void set_quick_brush_frames(Object* object)
{
    for (Node* n = object->maps.head; n->next; n = n->next) {
        auto* entry = reinterpret_cast<MapEntry*>(n);
        if (!entry->kind)
            continue;
        BrushMap& brush = entry->brush;
        brush.sequence_frame = 0;
        if (!entry->name)
            continue;
        if (is_avi_file(entry->name)) {
            // The entry's last sequence number, kept within the AVI's frames.
            const long frames = std::max(avi_frame_count(entry->name), 1L);
            brush.sequence_frame =
                uint16_t(std::clamp<long>(brush.max_sequence, 1, std::min(frames, 65535L)));
        } else if (brush.max_sequence != 0) {
            // A numbered image sequence shows its first picture.
            set_file_number(entry->name, 1);
        }
    }
    for (Object* child = first_object(&object->children); child;
         child = next_object(child, &object->children))
        set_quick_brush_frames(child);
}

Vector quick_light_position(const AxisFrame& view, double distance, double horizontalDeg,
                            double verticalDeg)
{
    const double a = horizontalDeg * kDegrees;
    const double b = verticalDeg * kDegrees;
    return through(view, std::sin(a) * std::cos(b) * distance,
                   (1.0 - std::cos(a) * std::cos(b)) * distance, std::sin(b) * distance);
}

ZoneRect quick_render_zone(bool zoneOn, const double zone[4], int width, int height)
{
    if (!zoneOn || width <= 0 || height <= 0)
        return ZoneRect{0, 0, uint32_t(std::max(width, 0)), uint32_t(std::max(height, 0))};
    const int x = std::clamp(int(zone[0] * width), 0, width - 1);
    const int right = std::clamp(int(zone[2] * width), x + 1, width);
    const int y = std::clamp(int(zone[1] * height), 0, height - 1);
    const int bottom = std::clamp(int(zone[3] * height), y + 1, height);
    return ZoneRect{uint32_t(x), uint32_t(y), uint32_t(right - x), uint32_t(bottom - y)};
}

void quick_fog(double length, double top, double bottom, float fog[4])
{
    fog[0] = float(length);
    fog[1] = float(top);
    fog[2] = float(std::trunc(bottom));
    fog[3] = float(std::trunc(double(fog[1]) - double(fog[2])));
    if (fog[3] < 1.0f || fog[0] < 0.0f)
        fog[0] = fog[3] = 0.0f;
}

bool quick_render_view_usable(const QuickRenderView& view)
{
    return view.perspectivePresent || (view.projectScene && view.cameraView);
}

bool quick_camera_from_view(const QuickRenderView& view)
{
    if (view.projectScene && view.cameraView && !view.secondCameraViewFlag)
        return false;
    // Without a perspective pane (the Stage editor's camera view alone) there
    // is no view to place it from: the project's camera stays.
    return view.perspectivePresent;
}

namespace {

// The copied object named "CAMERA" among those that belong to actors.
Object* find_actor_camera(List* objects)
{
    for (Object* o = first_object(objects); o; o = next_object(o, objects))
        if (o->actor && std::strcmp(o->name, "CAMERA") == 0)
            return o;
    return nullptr;
}

// The sheet's Globals and Stars/Fog values, which stand in for a project's
// global settings outside the Stage editor.
void take_sheet_globals(CRenderOutput& output, const QuickRenderValues& values)
{
    SceneGlobals& g = output.scene.globals;
    for (int i = 0; i < 3; ++i) {
        g.horizon[i] = g.zenith[i] = g.nadir[i] = float(values.background[i]) / 256.0f;
        g.ambient[i] = float(values.ambient[i]) / 256.0f;
        g.fog_color[i] = float(values.fogColor[i]) / 256.0f;
    }
    std::memset(g.global_brush, 0, sizeof g.global_brush);
    std::strncpy(g.global_brush, values.globalBrush.c_str(), sizeof g.global_brush - 1);
    g.global_brush_frame = 1;
    quick_fog(values.fogLength, values.fogTop, values.fogBottom, g.fog);
    output.settings.backdropName = values.backdrop;
    output.settings.backdropFrame = 1;
    output.settings.starDensity = values.starDensity;
    output.settings.starSize = values.starSize;
    output.settings.starColor = values.starColor;
}

// The sheet's picture and render switches, in every editor.
void take_sheet_switches(CRenderOutput& output, const QuickRenderView& view,
                         const QuickRenderValues& values)
{
    CScene& scene = output.scene;
    scene.globals.genlock_color = values.general.genlockColor;
    output.settings.quickModes.lineColor = values.general.lineColor;
    output.settings.quickModes.showLines = values.general.showLines;
    output.settings.quickModes.spherePoints = values.general.spherePoints;
    output.settings.quickModes.groundPoints = values.general.groundPoints;
    scene.width = uint32_t(std::max(values.general.width, 1));
    scene.height = uint32_t(std::max(values.general.height, 1));
    scene.aspect_x = uint32_t(std::max(values.general.aspectX, 0));
    scene.aspect_y = uint32_t(std::max(values.general.aspectY, 0));
    scene.mode = uint32_t(quick_render_mode(values.general.modeIndex));
    const ZoneRect zone =
        quick_render_zone(view.zoneOn, view.zone, int(scene.width), int(scene.height));
    scene.zone_x = zone.x;
    scene.zone_y = zone.y;
    scene.zone_width = zone.width;
    scene.zone_height = zone.height;
    // The first setting picks the ray tracer's anti-aliasing: 1 one ray per
    // pixel centre, 0 the better (slower) corner subdivision.
    scene.settings16[0] = uint16_t(values.general.betterAntiAlias ? 0 : 1);
    scene.settings16[1] = uint16_t(std::clamp(values.general.threshold, 0, 255));
    scene.settings16[2] = uint16_t(std::clamp(values.general.rayLimit, 1, 256));
    scene.settings16[3] = uint16_t(std::clamp(values.general.resolveDepth, 1, 100));
    scene.settings16[5] = uint16_t(std::clamp(values.general.softShadow, 1, 255));
}

} // namespace

int build_quick_render(CRenderOutput& output, const QuickRenderView& view,
                       const QuickRenderValues& values, void* messageWindow)
{
    if (!quick_render_view_usable(view)) {
        tell(messageWindow, "Requires Perspective View Displayed");
        return 0;
    }
    CScene& scene = output.scene;
    const bool stage = view.projectScene != nullptr;
    auto clear = [&]() {
        free_object_list(&scene.objects, scene.hooks);
        scene.camera = nullptr;
    };
    auto fail = [&](const char* text) {
        clear();
        tell(messageWindow, text);
        return 0;
    };
    clear();
    if (stage) {
        // The project's settings and copies of its global-effect bars.
        if (!scene.Copy(*view.projectScene))
            return fail("Not enough memory");
        // The project's backdrop and stars, as its frame globals hold them.
        take_frame_background(scene.globals, &output.settings);
    } else {
        scene.Reset();
    }
    if (view.objects) {
        for (Object* o = first_object(view.objects); o; o = next_object(o, view.objects)) {
            Object* copy = copy_object(o);
            if (!copy)
                return fail("Not enough memory");
            copy->parent = nullptr;
            // Spheres and grounds are rendered from their shape; the renderer
            // builds what it needs, so the display mesh is not carried.
            const uint16_t shape = object_shape(copy);
            if (shape == SHAPE_SPHERE || shape == SHAPE_GROUND)
                free_object_geometry(copy, scene.hooks);
            // A project's brushes show the frame its evaluation chose.
            if (!stage)
                set_quick_brush_frames(copy);
            list_add_tail(&scene.objects, &copy->node);
        }
    }

    Object* camera = nullptr;
    if (stage) {
        camera = find_actor_camera(&scene.objects);
        if (!camera)
            return fail("Can't find camera object");
    } else {
        take_sheet_globals(output, values);
    }
    if (values.addLight) {
        Object* light = new_named_object("LIGHTSOURCE");
        if (!light)
            return fail("Not enough memory");
        light->type = kLightType;
        light->lamp = kLightLamp;
        // Light colours are kept as colour x intensity on a 0..255 scale; the
        // sheet's intensity is on the attribute sheet's scale (255 full).
        const double scale = values.intensity / 255.0;
        light->intensity = Vector{float(values.lightColor[0] * scale),
                                  float(values.lightColor[1] * scale),
                                  float(values.lightColor[2] * scale)};
        light->frame.origin = quick_light_position(view.viewFrame, view.distance,
                                                   values.lightHorizontal, values.lightVertical);
        light->frame.axes = view.viewFrame.axes;
        list_add_head(&scene.objects, &light->node);
    }
    if (!stage) {
        // The new camera leads the list (ahead of the light), as the camera
        // of a frame does.
        camera = new_named_object("CAMERA");
        if (!camera)
            return fail("Not enough memory");
        list_add_head(&scene.objects, &camera->node);
    }
    scene.camera = camera;
    if (quick_camera_from_view(view)) {
        camera->frame = view.viewFrame;
        camera->size =
            Vector{float(view.visibleWidth), float(view.distance), float(view.visibleHeight)};
        camera->lamp = QUICK_CAMERA_LAMP;
        // Depth of field is a QuickRender of single objects; a project's view
        // is rendered sharp.
        const double aperture = !stage && values.general.width > 0
                                    ? values.defocus / values.general.width * view.visibleWidth
                                    : 0.0;
        camera->intensity = Vector{1.0f, float(aperture), 0.0f};
    }

    take_sheet_switches(output, view, values);
    return 1;
}
