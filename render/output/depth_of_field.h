// Depth of field: a frame target that stands in front of the image target.
// The renderer draws a frame enlarged by a margin on every side; each pixel
// is splatted over its neighbours with a blur that grows with its distance
// from the focus, into a ring of row accumulators; finished pixels leave the
// ring, cropped back to the image's size, 2 x marginY rows behind the input,
// and go to the image target.
#pragma once

#include "render/output/dof_kernel.h"
#include "render/output/frame_target.h"

#include <cstdint>
#include <memory>

class CImageTarget;
struct Object;

// Results of Attach.
enum DofAttachResult {
    DOF_NONE = 0,     // no depth of field for this camera
    DOF_ATTACHED = 1, // render into this target
    DOF_NO_MEMORY = 2 // render without depth of field
};

class CDepthOfField : public CFrameTarget {
public:
    CDepthOfField() = default;
    ~CDepthOfField() override;

    // Sets up the blur for the image target and the camera (its size y is
    // the focus distance, x the view width; its first lens value the zoom,
    // the second the aperture) and the enlarged frame the renderer must
    // draw. One of DofAttachResult.
    int Attach(CImageTarget* image, const Object* camera);

    int Open() override { return 1; }
    void Close() override;
    void Rewind() override;
    int PutPixel() override;
    int PutPackedPixel(uint32_t value) override
    {
        (void)value;
        return 1;
    }
    void ComputeSpread() override;
    int EndFrame(int fill) override;

    CImageTarget* imageTarget = nullptr;
    float enlargeX = 1.0f;
    float enlargeY = 1.0f;
    int32_t marginX = 0; // kernel half-extents, multiples of 4
    int32_t marginY = 0;
    float radius = 0.0f; // blur radius in pixels
    float radiusY = 0.0f;
    int32_t ringRows = 0;
    int32_t ringWidth = 0; // samples per ring row
    int32_t column = 0;
    int32_t row = 0;
    float focus = 0.0f;
    float viewWidth = 0.0f;
    float aperture = 0.0f;
    float nearLimit = 0.0f;
    float aspectXY = 1.0f; // ax / ay
    float aspectYX = 1.0f; // ay / ax

private:
    // Adds the current pixel, weighted by the kernel of its spread, around
    // ring column c + marginX of the middle ring row.
    void Splat();
    // The image target's camera, its view widened to cover the margins.
    void camera_frame_from(const CImageTarget* image);
    // Hands the finished ring sample of output column x to the image target.
    int Emit(int x);

    std::unique_ptr<float[]> ring_;    // ringRows x ringWidth x 7 floats
    std::unique_ptr<float[]> weights_; // kernel weights
    std::unique_ptr<int[]> halfWidth_; // kernel row widths
    DofKernel kernel_;
    float kernelSpread_ = -1.0f; // spread the kernel was made for
    int32_t oldest_ = 0;         // ring row of the oldest accumulated row
};
