// The splat kernel of depth of field: how one pixel's colour spreads over
// its neighbours for a blur of half-axes a (rows) and b (columns). Small
// blurs use a 3 x 3 kernel; larger ones an ellipse of total weight 1 in
// which every pixel weighs the share of the ellipse that covers it.
#pragma once

// The kernel of a blur, laid out as rows dy = -marginY..marginY of
// 2 * marginX + 1 weights each (dx = -marginX..marginX); halfWidth[dy +
// marginY] is the largest |dx| with weight in that row, -1 for an empty row.
struct DofKernel {
    int marginX = 0;
    int marginY = 0;
    float* weights = nullptr; // (2 marginY + 1) x (2 marginX + 1)
    int* halfWidth = nullptr; // 2 marginY + 1
};

// Fills the kernel for half-axes a (vertical) and b (horizontal), both 0 or
// more; the ellipse is cut at the margins.
void make_dof_kernel(DofKernel* kernel, double a, double b);
