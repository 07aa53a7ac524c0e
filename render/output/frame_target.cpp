/*
 * Gives every frame target the shared reset of the pixel record and a loop that feeds cleared
 * pixels through PutPixel.
 */
#include "render/output/frame_target.h"

void CFrameTarget::ClearPixel()
{
    for (int i = 0; i < 3; ++i) {
        color[i] = 0.0f;
        transparency[i] = 0.0f;
    }
    depth = 0.0f;
    depthScale = 0.0f;
    spread = 0.0f;
}

int CFrameTarget::SkipPixels(int n)
{
    for (int i = 0; i < n; ++i) {
        ClearPixel();
        if (!PutPixel())
            return 0;
    }
    return 1;
}
