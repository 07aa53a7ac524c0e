// Project/Render apart from its sheet: the rectangle of the image that the
// editor's zone selects, whether any output file was named, and the render
// output filled from the "Render Setup" sheet's values.
#pragma once

#include "render/driver/render_settings.h"

class CRenderOutput;

struct RenderRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The whole image, or with the zone on the part its four fractions (left
// edge, right edge, then the two horizontal edges in width units about the
// middle, as the editor keeps them) select, for an image of width x height
// with pixel aspect aspectX : aspectY. At least one pixel each way, inside
// the image.
RenderRect project_render_rect(bool zoneOn, const float zone[4], int width, int height, int aspectX,
                               int aspectY);

// Neither picture files nor an AVI file were named.
bool project_render_without_files(const RenderSheetValues& values);

// The frames the Frames page lists, in rendering order.
std::vector<int> project_render_frames(const RenderSheetValues& values);

// Moves the sheet's values into the output: frames, picture files, AVI file
// (its encoder state passes to the output), time effects, picture size,
// render mode, anti-aliasing and options, and the rectangle.
void fill_project_render(CRenderOutput& output, RenderSheetValues& values, const RenderRect& rect);
