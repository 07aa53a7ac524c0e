// The display device of a window: pixel surfaces drawn with a QPainter.
// 8-bit images go through Format_Indexed8 with their colour table, 24-bit
// images through Format_BGR888; bottom-up images are flipped as they are
// drawn (never a negative stride).
#pragma once

#include "display/display_layer.h"

#include <QImage>

class QPainter;

class CPainterDevice : public CDisplayDevice {
public:
    explicit CPainterDevice(QPainter& painter) : painter_(painter) {}

    // Qt windows are true-colour.
    bool IsPaletteBased() const override { return false; }
    int StretchPixels(int x, int y, int w, int h, const BitmapInfo* info, const uint8_t* bits,
                      int sx, int sy, int sw, int sh) override;

private:
    QPainter& painter_;
};

// A top-down image of the rows sy..sy+sh of a surface, sharing its memory
// when the surface is top-down and copied (flipped) when it is bottom-up.
// Null for depths other than 8, 24 and 32 bits or rows outside the surface.
QImage surface_rows(const BitmapInfo* info, const uint8_t* bits, int sy, int sh);
