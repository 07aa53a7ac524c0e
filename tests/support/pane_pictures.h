// What the four panes of the main window show, as the user sees them
// (each pane painted through its colour table, or its shaded picture), for
// tests that compare the panes after an operation with the panes after a
// full redraw.
#pragma once

#include "app/shell/frame_3d.h"
#include "app/views/quad_view.h"
#include "display/pane_projection.h"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

using PanePictures = std::array<QImage, 4>;

inline constexpr std::array<int, 4> kQuadPanes = {PANE_PERSPECTIVE, PANE_FRONT, PANE_RIGHT,
                                                  PANE_TOP};

inline const char* quad_pane_name(std::size_t index)
{
    static const char* const names[] = {"perspective", "front", "right", "top"};
    return names[index];
}

// The four panes as painted now; a pane that is not there gives a null image.
inline PanePictures shown_panes(const C3DFrame* frame)
{
    PanePictures shown;
    for (std::size_t i = 0; i < kQuadPanes.size(); ++i)
        if (CQuadView* pane = frame->QuadPane(kQuadPanes[i]))
            shown[i] = pane->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shown;
}

// The number of pixels in which two pictures of one pane differ; a change of
// size counts every pixel.
inline long differing_pixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return long(std::max(a.width() * a.height(), b.width() * b.height()));
    long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            differing += ra[x] != rb[x];
    }
    return differing;
}

// Writes both pictures of a differing pane beside each other in the temporary
// folder, so that a person can look, and returns where.
inline std::string save_pane_difference(const std::string& label, std::size_t pane,
                                        const QImage& shown, const QImage& redrawn)
{
    std::string name;
    for (char c : label)
        name += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    const std::string base =
        QDir::tempPath().toStdString() + "/" + name + "_" + quad_pane_name(pane);
    shown.save(QString::fromStdString(base + "_shown.png"));
    redrawn.save(QString::fromStdString(base + "_redrawn.png"));
    return base + "_{shown,redrawn}.png";
}
