/*
 * Turns the Render Setup sheet's values into a render output. The project render works out the
 * zone rectangle with project_render_rect first and passes it to fill_project_render, which copies
 * frames, file, AVI, field, blur, scene and quick-mode settings into the output.
 * fill_project_render takes the values by non-const reference because it moves the encoder state
 * out of them.
 */
#include "editors/stage/stage_render_setup.h"

#include "render/driver/render_output.h"

#include <algorithm>
#include <cmath>

RenderRect project_render_rect(bool zoneOn, const float zone[4], int width, int height, int aspectX,
                               int aspectY)
{
    const int w = std::max(width, 1);
    const int h = std::max(height, 1);
    if (!zoneOn)
        return RenderRect{0, 0, w, h};
    // A missing or non-positive aspect term falls back to square pixels (r = 1).
    const double r = aspectX > 0 && aspectY > 0 ? double(aspectX) / aspectY : 1.0;
    // Example with w = h = 100, r = 1 and zone {0.25, 0.75, 0.25, 0.25}: left 25, right 100 - 25 =
    // 75, top trunc(50 - 25) = 25, bottom 100 - trunc(50 - 25) = 75, which gives a 50 by 50
    // rectangle at (25, 25).
    int left = int(std::trunc(w * double(zone[0])));
    int right = w - int(std::trunc((1.0 - zone[1]) * w));
    int top = int(std::trunc(h * 0.5 - (0.5 - zone[2]) * w * r));
    int bottom = h - int(std::trunc(h * 0.5 + (zone[3] - 0.5) * w * r));
    // Left and top stay inside the image, and right and bottom stay at least one past them, so
    // width and height are never below 1.
    left = std::clamp(left, 0, w - 1);
    top = std::clamp(top, 0, h - 1);
    right = std::max(std::clamp(right, 1, w), left + 1);
    bottom = std::max(std::clamp(bottom, 1, h), top + 1);
    return RenderRect{left, top, right - left, bottom - top};
}

bool project_render_without_files(const RenderSheetValues& values)
{
    return values.imageName.empty() && values.aviName.empty();
}

std::vector<int> project_render_frames(const RenderSheetValues& values)
{
    return frames_of_ranges(values.ranges);
}

void fill_project_render(CRenderOutput& output, RenderSheetValues& values, const RenderRect& rect)
{
    output.frameList = project_render_frames(values);
    // Picture-file settings are filled when pictures are saved, and also when an AVI is made with
    // skipExisting on.
    if (values.saveImages || (values.makeAvi && values.skipExisting)) {
        output.outputName = values.imageName;
        output.imageFormat = values.imageFormat;
        output.imageQuality = values.imageQuality;
        output.skipExisting = values.skipExisting;
    }
    if (values.makeAvi) {
        output.aviName = values.aviName;
        AviFrameSettings& avi = output.aviSettings;
        avi.compressor = values.compressor;
        avi.quality = values.aviQuality;
        avi.keyFramesOn = values.keyFrameOn;
        avi.keyFrameInterval = values.keyFrames;
        avi.dataRateOn = values.dataRateOn;
        avi.dataRate = values.dataRate;
        // The encoder's own settings belong to the render from now on.
        avi.state = std::move(values.compressorState);
        // Clears the moved-from state, so the sheet's values hold no encoder state afterwards.
        values.compressorState.clear();
    }
    output.settings.fields = values.fields;
    output.settings.reverseFields = values.reverseFields;
    output.settings.blurImages = values.blurImages;
    // The shutter value is scaled by 0.01, so 50 gives a blur length of 0.5.
    output.settings.blurLength = values.shutter * 0.01;

    const RenderGeneralValues& g = values.general;
    CScene& scene = output.scene;
    // Width and height are at least 1. Negative aspect terms become 0 before the unsigned cast, so
    // they cannot wrap.
    scene.width = uint32_t(std::max(g.width, 1));
    scene.height = uint32_t(std::max(g.height, 1));
    scene.aspect_x = uint32_t(std::max(g.aspectX, 0));
    scene.aspect_y = uint32_t(std::max(g.aspectY, 0));
    scene.zone_x = uint32_t(rect.left);
    scene.zone_y = uint32_t(rect.top);
    scene.zone_width = uint32_t(rect.width);
    scene.zone_height = uint32_t(rect.height);
    scene.mode = uint32_t(render_mode_of_index(g.modeIndex));
    // Anti-aliasing: the ray tracer's corner subdivision (0) or one ray per
    // pixel centre (1), and the colour threshold.
    scene.settings16[0] = uint16_t(g.betterAntiAlias ? 0 : 1);
    // Each option is clamped to the range its field takes, for example rayLimit 0 becomes 1 and
    // 300 becomes 256. settings16[4] is not written here.
    scene.settings16[1] = uint16_t(std::clamp(g.threshold, 0, 255));
    // Options.
    scene.settings16[2] = uint16_t(std::clamp(g.rayLimit, 1, 256));
    scene.settings16[3] = uint16_t(std::clamp(g.resolveDepth, 1, 100));
    scene.settings16[5] = uint16_t(std::clamp(g.softShadow, 1, 255));
    scene.globals.genlock_color = g.genlockColor;
    output.settings.quickModes.lineColor = g.lineColor;
    output.settings.quickModes.showLines = g.showLines;
    output.settings.quickModes.spherePoints = g.spherePoints;
    output.settings.quickModes.groundPoints = g.groundPoints;
}
