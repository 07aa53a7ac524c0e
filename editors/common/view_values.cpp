/*
 * Prompt loops that re-ask until the entry is in range and return 0 on Cancel, plus the zoom
 * arithmetic for Zoom In, Zoom Out and Set Zoom.
 */
#include "editors/common/view_values.h"

#include "core/kernel/prompts.h"

#include <cmath>

int ask_positive_value(const char* prompt, double* value)
{
    // The prompt works in float, so the stored value is narrowed to float precision.
    float entry = static_cast<float>(*value);
    for (;;) {
        if (!ask_float(prompt, &entry))
            return 0;
        if (std::isfinite(entry) && entry > 0.0f)
            break;
    }
    *value = entry;
    return 1;
}

bool persp_blob_density_accepted(long value)
{
    return value >= 1 && value < 32768;
}

int ask_persp_blob_density(int* value)
{
    long entry = *value;
    for (;;) {
        if (!ask_int("Persp. View Mesh Density", &entry))
            return 0;
        if (persp_blob_density_accepted(entry))
            break;
    }
    *value = static_cast<int>(entry);
    return 1;
}

void zoom_step(double* zoom, double* zoomRatio, bool cameraView, bool in)
{
    if (cameraView)
        *zoomRatio *= in ? 0.5 : 2.0;
    else
        *zoom *= in ? 2.0 : 0.5;
}

void zoom_set(double* zoom, double* zoomRatio, bool cameraView, double newZoom)
{
    if (!(newZoom > 0))
        return;
    if (cameraView)
        *zoomRatio *= *zoom / newZoom;
    else
        *zoom = newZoom;
}
