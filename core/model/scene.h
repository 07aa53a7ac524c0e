// The scene record: what one rendering works on. It holds the objects of the
// frame being rendered, the picture and render settings, and four bars with
// the frame's global effects. The Stage editor keeps one, QuickRender and each
// render output make their own, and the frame evaluator refills it per frame.
#pragma once

#include "core/kernel/list.h"

#include <cstdint>

struct Bar;
struct Object;
struct ObjectEditorHooks;

// The values of the frame's global settings that the renderers read, worked
// out per frame by the frame evaluator (colours 0..1), and the render
// switches beside the fourteen settings.
struct SceneGlobals {
    float ambient[3];
    float horizon[3];
    float zenith[3];
    float nadir[3];
    float fog_color[3];
    float fog[4];           // fog is on when the first and the fourth are at least 1
    char global_brush[260]; // image file name, empty for none
    uint32_t global_brush_frame;
    uint32_t global_brush_setting;
    uint32_t genlock_color;    // 0x00BBGGRR of brushes that use genlock
    uint32_t ignore_subgroups; // maps act on whole objects
    uint32_t render_words[3];  // two switches and one setting, read by the renderers
    uint32_t single_ray;       // the ray tracer sends one ray through each pixel centre
    // The ray tracer's fixed bounds: centre x, size x, centre y, size y,
    // centre z, size z; a size of 0 takes that axis from the objects.
    float trace_bounds[6];
    // The star field: density 0..1, colour saturation 0..1, largest size in
    // pixels, speed, and how far it has travelled (turns of the field).
    float star_density;
    float star_saturation;
    float star_size;
    float star_speed;
    float star_travel;
    char backdrop[256];      // picture or video file name, empty for none
    uint32_t backdrop_frame; // the video's frame (1-based); 0 for a picture
    uint32_t frame;          // the frame and sub-frame (1/256) these values are for
    uint32_t sub_frame;
};

class CScene {
public:
    // Empty object list, the defaults, then Reset and SetDefaults.
    CScene();
    // Frees the objects (through hooks) and the four global bars.
    ~CScene();
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    // Empties the object list header and clears the bar pointers, the camera,
    // the frame work area and the work words without freeing anything (the
    // caller has freed or moved the objects); the factor becomes 3.0.
    void Reset();

    // Drops the global-effect bar pointers without freeing them: the frame
    // evaluator points them at the GLOBALS actor's own bars, which the scene
    // must not free when it goes.
    void ForgetGlobalBars();

    // Writes the fourteen render settings.
    void SetDefaults();

    // Takes the settings of other with an empty object list, no camera and
    // copies of other's four bars. Objects and bars this scene held before are
    // freed. 0 when a bar copy fails: the bars copied so far stay owned here,
    // the others are null, and none is ever shared with other.
    int Copy(const CScene& other);

    List objects;   // owned
    Object* camera; // the frame's camera, which also stands in objects; not owning
    uint32_t width;
    uint32_t height;
    uint32_t aspect_x; // pixel aspect
    uint32_t aspect_y;
    uint32_t zone_x; // rendering zone
    uint32_t zone_y;
    uint32_t zone_width;
    uint32_t zone_height;
    uint32_t mode; // render mode
    uint8_t frame_work[108];
    float factor;
    uint32_t work_words[3];
    uint32_t work_word;
    uint32_t work_pair_a[2];
    uint32_t work_pair_b[2];
    Bar* global_bars[4]; // owned
    uint32_t words[7];
    uint32_t flags[2];
    uint32_t more_words[4];
    uint16_t settings16[6]; // render settings 1-6
    uint32_t settings32[8]; // render settings 7-14
    SceneGlobals globals{};
    // The hooks of the editor that shows these objects (the Stage editor's),
    // used whenever the scene frees them; null for the scenes of renders.
    const ObjectEditorHooks* hooks = nullptr;
};
