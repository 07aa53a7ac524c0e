// What the panes of the main window show, as the user sees them (each pane
// painted through its colour table, or its shaded picture): the four of the
// quad layout and the one of the single layout, for tests that compare the
// panes after an operation with the panes after a full redraw.
#pragma once

#include "app/shell/frame_3d.h"
#include "app/views/quad_view.h"
#include "display/pane_projection.h"
#include "platform/ui/command_center.h"
#include "platform/ui/command_ids.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <iterator>
#include <string>

// Pictures 0-3: the quad layout's panes in the order of kQuadPanes; 4: the
// single layout's pane.
using PanePictures = std::array<QImage, 5>;

inline constexpr std::array<int, 4> kQuadPanes = {PANE_PERSPECTIVE, PANE_FRONT, PANE_RIGHT,
                                                  PANE_TOP};
inline constexpr std::size_t kSinglePanePicture = 4;

// The name of picture `index` of PanePictures.
inline const char* quad_pane_name(std::size_t index)
{
    static const char* const names[] = {"perspective", "front", "right", "top", "single"};
    return index < std::size(names) ? names[index] : "?";
}

// The panes as painted now; a pane that is not there (the quad panes in the
// single layout, the single pane in the quad layout) gives a null image.
inline PanePictures shown_panes(const C3DFrame* frame)
{
    PanePictures shown;
    auto picture = [](CQuadView* pane) {
        return pane->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    for (std::size_t i = 0; i < kQuadPanes.size(); ++i)
        if (CQuadView* pane = frame->QuadPane(kQuadPanes[i]))
            shown[i] = picture(pane);
    if (CQuadView* pane = frame->SinglePane())
        shown[kSinglePanePicture] = picture(pane);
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

// Every pane must show now what View/Redraw makes it show; `settle` lets
// the program finish its idle drawing. A pane that differs is saved for a
// person to look at. With `flatOnly` the perspective pane is left out: while
// the transform tool runs, its overlay leaves that pane as it was until the
// tool ends.
inline void expect_panes_as_redrawn(C3DFrame* frame, const std::string& after,
                                    const std::function<void()>& settle, bool flatOnly = false)
{
    settle();
    const PanePictures shown = shown_panes(frame);
    ASSERT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [](const QImage& picture) { return !picture.isNull(); }))
        << "no pane shown after " << after;
    frame->Commands()->update_action(ID_VIEW_REDRAW);
    QAction* redraw = frame->Commands()->action(ID_VIEW_REDRAW);
    ASSERT_TRUE(redraw->isEnabled()) << "View/Redraw is greyed after " << after;
    redraw->trigger();
    settle();
    const PanePictures redrawn = shown_panes(frame);
    const CQuadView* single = frame->SinglePane();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const bool perspective =
            i == 0 || (i == kSinglePanePicture && single && single->kind() == PANE_PERSPECTIVE);
        if (flatOnly && perspective)
            continue;
        // Most panes are equal; Qt's comparison tells that fastest.
        if (shown[i] == redrawn[i])
            continue;
        EXPECT_EQ(differing_pixels(shown[i], redrawn[i]), 0)
            << "the " << quad_pane_name(i) << " pane after " << after << " ("
            << save_pane_difference(after, i, shown[i], redrawn[i]) << ")";
    }
}
