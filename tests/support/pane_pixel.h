// Where a world point shows in a pane of the main window, for tests that
// click and drag on what the pane draws.
#pragma once

#include "app/views/quad_view.h"
#include "display/pane_projection.h"

#include <QPoint>
#include <gtest/gtest.h>

// The pixel of a world point in the pane; a point the pane cannot show is a
// test failure.
inline QPoint pane_pixel(CQuadView* pane, const Vector& world)
{
    CachePoint rec{};
    rec.world = world;
    // Not yet projected: the perspective pane computes its view values.
    cache_point_set_stale(&rec);
    PanePoint pixel{};
    EXPECT_EQ(ProjectPoint(pane->canvas().proj, &rec, &pixel), 0);
    return QPoint(pixel.x, pixel.y);
}
