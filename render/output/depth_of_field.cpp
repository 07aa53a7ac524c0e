/*
 * Blurs a rendered frame by depth. It takes the pixels put into an enlarged frame (the image plus
 * a margin on every side), spreads each pixel's colour and transparency over a kernel whose size
 * follows its distance from focus, and passes finished pixels to the attached image target. Attach
 * derives the blur radius and margins from the camera and allocates a ring of 2*marginY+1 rows of
 * weighted sums. Each PutPixel splats into the ring, and once the oldest ring row can receive
 * nothing more, Emit divides its sums by their weight and puts the result into the image target.
 * The calls go Attach, then pixels in row order, then EndFrame.
 */
#include "render/output/depth_of_field.h"

#include "core/model/object.h"
#include "render/output/image_target.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Each ring cell holds seven floats: the weight first, then three colour sums and three
// transparency sums.
constexpr int kSampleFloats = 7; // weight, three colour sums, three transparency sums
constexpr float kLargestRadius = 50.0f;
constexpr float kSmallestRadius = 0.1f;
// A margin beyond this (an extreme pixel aspect) is refused like a failed
// allocation: the frame renders without depth of field.
constexpr int kLargestMargin = 4096;

// Camera lamp-word bits.
constexpr uint16_t kZoomValid = 0x08;
constexpr uint16_t kApertureRelative = 0x10;

int margin_for(double r)
{
    // The margin is 1.5 times the radius plus 4, rounded down to a multiple of 4: r=20 gives 34
    // and then 32, and r=0.2 gives 4.
    return (int(1.5 * r + 0.01) + 4) & ~3;
}

} // namespace

CDepthOfField::~CDepthOfField()
{
    CDepthOfField::Close();
}

void CDepthOfField::Close()
{
    ring_.reset();
    weights_.reset();
    halfWidth_.reset();
    kernel_ = DofKernel{};
    // -1 matches no spread, so the first Splat always builds the kernel.
    kernelSpread_ = -1.0f;
    ringRows = 0;
    ringWidth = 0;
}

int CDepthOfField::Attach(CImageTarget* image, const Object* camera)
{
    Close();
    if (!camera || !image || image->width <= 0 || image->height <= 0)
        return DOF_NONE;
    imageTarget = image;
    float ax = image->aspectX;
    float ay = image->aspectY;
    // A non-positive or NaN aspect is treated as square.
    if (!(ax > 0.0f) || !(ay > 0.0f))
        ax = ay = 1.0f;
    aspectXY = ax / ay;
    aspectYX = ay / ax;

    double focusDistance = camera->size.y;
    double width_of_view = camera->size.x;
    const float zoom = camera->intensity.x;
    // Zoom applies only when its lamp bit is set and it is non-zero.
    if ((camera->lamp & kZoomValid) && zoom != 0.0f) {
        focusDistance *= zoom;
        width_of_view *= zoom;
    }
    double lens = camera->intensity.y;
    // A relative aperture is given as a fraction of the view width.
    if (camera->lamp & kApertureRelative)
        lens *= width_of_view;
    if (!(width_of_view > 0.0))
        return DOF_NONE;
    focus = float(focusDistance);
    viewWidth = float(width_of_view);
    aperture = float(lens);
    // The radius is the aperture measured in pixels: aperture 0.5 with a view of 10 over 640
    // pixels gives 32, and anything larger is capped at 50.
    radius = std::min(float(lens / (width_of_view / image->width)), kLargestRadius);
    if (!(radius > kSmallestRadius)) // exactly 0.1 renders without depth of field
        return DOF_NONE;
    radiusY = aspectXY * radius;
    // The vertical radius is scaled by the pixel aspect, so margins can differ between the axes.
    marginY = margin_for(radiusY);
    marginX = margin_for(radius);
    nearLimit = float(focusDistance / 2.5);
    // Huge margins are refused before any allocation happens.
    if (marginY > kLargestMargin || marginX > kLargestMargin)
        return DOF_NO_MEMORY;

    // The enlarged frame: the image with a margin on every side.
    width = image->width + 2 * marginX;
    height = image->height + 2 * marginY;
    zoneX = image->zoneX;
    zoneY = image->zoneY;
    zoneWidth = image->zoneWidth + 2 * marginX;
    zoneHeight = image->zoneHeight + 2 * marginY;
    enlargeX = float(width) / float(image->width);
    enlargeY = float(height) / float(image->height);
    // This runs after enlargeX and enlargeY are set, so the camera's view grows by the same factor
    // as the frame.
    camera_frame_from(image);
    aspectX = image->aspectX;
    aspectY = image->aspectY;
    background = image->background;
    isDepthOfField = 1;

    ringRows = 2 * marginY + 1;
    // Enlarged columns land at column+marginX, and a splat reaches marginX further each way, so
    // image width plus 4*marginX covers every cell touched.
    ringWidth = image->width + 4 * marginX;
    const size_t ringFloats = size_t(ringRows) * size_t(ringWidth) * kSampleFloats;
    const size_t kernelFloats = size_t(ringRows) * size_t(2 * marginX + 1);
    ring_.reset(new (std::nothrow) float[ringFloats]());
    weights_.reset(new (std::nothrow) float[kernelFloats]());
    halfWidth_.reset(new (std::nothrow) int[size_t(ringRows)]());
    if (!ring_ || !weights_ || !halfWidth_) {
        Close();
        return DOF_NO_MEMORY;
    }
    // The kernel writes its weights and per-row half widths into the arrays allocated above.
    kernel_ = DofKernel{marginX, marginY, weights_.get(), halfWidth_.get()};
    // Ready for the first frame.
    Rewind();
    return DOF_ATTACHED;
}

void CDepthOfField::camera_frame_from(const CImageTarget* image)
{
    camera = image->camera;
    cameraSize = image->cameraSize;
    cameraSize.x *= enlargeX;
    cameraSize.z *= enlargeY;
}

void CDepthOfField::Rewind()
{
    CFrameTarget::Rewind();
    column = 0;
    row = 0;
    oldest_ = 0;
    // Clearing the sums lets a target be reused for the next frame without stale contributions.
    if (ring_)
        std::fill(ring_.get(), ring_.get() + size_t(ringRows) * ringWidth * kSampleFloats, 0.0f);
}

void CDepthOfField::ComputeSpread()
{
    // A depth at or below 0.001 means nothing was hit. With radius 20, focus 10 and d=20, the
    // spread is 20*10/20 = 10.
    const double d = double(depth) * double(depthScale);
    if (d <= 0.001)
        spread = radius; // nothing hit: the far background
    else if (d < nearLimit)
        spread = 1.5f * radius;
    else
        spread = float(radius * std::fabs(d - focus) / d);
}

void CDepthOfField::Splat()
{
    float s = spread;
    if (!(s > 0.0f))
        s = 0.0f;
    if (s > radius)
        s = radius;
    // The kernel is rebuilt only when the clamped spread changes, so runs of pixels at equal depth
    // reuse it.
    if (s != kernelSpread_) {
        make_dof_kernel(&kernel_, double(aspectXY) * s, s);
        kernelSpread_ = s;
    }
    const float value[6] = {color[0],        color[1],        color[2],
                            transparency[0], transparency[1], transparency[2]};
    // The middle ring row holds the row being put; rows above and below it receive the kernel's
    // rows.
    const int middle = (oldest_ + marginY) % ringRows;
    const int centre = column + marginX;
    const int stride = 2 * marginX + 1;
    for (int dy = -marginY; dy <= marginY; ++dy) {
        const int half = halfWidth_[dy + marginY];
        // Kernel rows with a negative half width are skipped.
        if (half < 0)
            continue;
        const int ringRow = (middle + dy + ringRows) % ringRows;
        float* samples = ring_.get() + (size_t(ringRow) * ringWidth + centre) * kSampleFloats;
        const float* w = weights_.get() + std::ptrdiff_t(dy + marginY) * stride + marginX;
        for (int dx = -half; dx <= half; ++dx) {
            const float k = w[dx];
            float* sample = samples + std::ptrdiff_t(dx) * kSampleFloats;
            sample[0] += k;
            for (int i = 0; i < 6; ++i)
                sample[i + 1] += k * value[i];
        }
    }
}

int CDepthOfField::Emit(int x)
{
    // The oldest ring row is the enlarged row marginY behind the current one, which is image row
    // row-2*marginY once the margin is removed.
    const int y = row - 2 * marginY;
    const float* sample =
        ring_.get() +
        (size_t(oldest_) * ringWidth + size_t(x) + 2 * size_t(marginX)) * kSampleFloats;
    CImageTarget* out = imageTarget;
    out->ClearPixel();
    if (x >= out->zoneX && x < out->zoneX + out->zoneWidth && y >= out->zoneY &&
        y < out->zoneY + out->zoneHeight) {
        // A cell with zero weight is divided by 1, so its colour and transparency come out as 0.
        const float weight = sample[0] != 0.0f ? sample[0] : 1.0f;
        for (int i = 0; i < 3; ++i) {
            out->color[i] = sample[1 + i] / weight;
            out->transparency[i] = sample[4 + i] / weight;
        }
    }
    return out->PutPixel();
}

int CDepthOfField::PutPixel()
{
    if (!ring_ || width <= 0)
        return 1;
    // After EndFrame, or outside the zone, a pixel adds only weight 1 to its own cell, diluting
    // the neighbouring blur without adding colour.
    if (!frameDone && column >= zoneX && column < zoneX + zoneWidth && row >= zoneY &&
        row < zoneY + zoneHeight) {
        Splat();
    } else {
        const int middle = (oldest_ + marginY) % ringRows;
        ring_[(size_t(middle) * ringWidth + column + marginX) * kSampleFloats] += 1.0f;
    }
    ++column;
    // A pixel is emitted only once 2*marginY rows lie behind it and the current column is past
    // every splat that reaches it; a 0 from the target stops the frame.
    if (row >= 2 * marginY && column > 2 * marginX && !Emit(column - 1 - 2 * marginX))
        return 0;
    if (column >= width) {
        // The oldest row is finished: it becomes the newest, empty.
        column = 0;
        ++row;
        // The oldest row is zeroed before it becomes the newest, so sums never carry over from one
        // row to the next.
        std::fill(ring_.get() + size_t(oldest_) * ringWidth * kSampleFloats,
                  ring_.get() + size_t(oldest_ + 1) * ringWidth * kSampleFloats, 0.0f);
        oldest_ = (oldest_ + 1) % ringRows;
    }
    return 1;
}

int CDepthOfField::EndFrame(int fill)
{
    if (imageTarget && !imageTarget->EndFrame(fill))
        return 0;
    // Setting row to height and frameDone makes any later PutPixel take the weight-only branch.
    row = height;
    column = 0;
    frameDone = 1;
    return 1;
}
