// A pane buffer with a grid, markers and patterned lines, compared pixel for
// pixel with a picture kept in tests/data/display. On a mismatch the actual
// picture is written into the build folder (SOLVANE_TEST_OUTPUT), never
// into the source tree; SOLVANE_UPDATE_GOLDEN=1 writes the expected picture
// anew (look at it before committing it).
#include "display/pane_canvas.h"
#include "app/views/painter_device.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string data_path(const char* name)
{
    const char* dir = std::getenv("SOLVANE_TEST_DATA");
    return std::string(dir ? dir : "tests/data") + "/display/" + name;
}

// Where a test's own pictures go: the build folder's test-output (the
// working folder when the variable is unset, which is the build folder too).
std::string output_path(const char* name)
{
    const char* dir = std::getenv("SOLVANE_TEST_OUTPUT");
    std::filesystem::path folder = std::filesystem::path(dir ? dir : ".") / "display";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return (folder / name).string();
}

// Plane priorities as an editor might set them: highlight, points, handles,
// edges, links, grid.
void plane_colors(RgbQuad out[256])
{
    for (int i = 0; i < 256; ++i) {
        RgbQuad c{0, 0, 0, 0};
        if (i & 0x80)
            c = RgbQuad{40, 40, 230, 0};
        else if (i & 0x08)
            c = RgbQuad{0, 230, 230, 0};
        else if (i & 0x10)
            c = RgbQuad{230, 230, 0, 0};
        else if (i & 0x01)
            c = RgbQuad{240, 240, 240, 0};
        else if (i & 0x04)
            c = RgbQuad{0, 200, 0, 0};
        else if (i & 0x20)
            c = RgbQuad{90, 90, 90, 0};
        out[i] = c;
    }
}

CachePoint at(float x, float z)
{
    CachePoint p{};
    Vector w{x, 0, z};
    cache_point_set(&p, &w);
    return p;
}

TEST(PaneGolden, GridMarkersAndPatternedLines)
{
    PaneViewSetup view;
    view.viewScale = 2;
    view.verticalViewScale = 2;
    view.camera = identity_frame();
    CPaneCanvas canvas;
    PrimitiveCounter counter;
    canvas.counter = &counter;
    canvas.proj.kind = PANE_FRONT;
    canvas.proj.view = &view;
    RgbQuad colors[256];
    plane_colors(colors);
    canvas.SetClientRect(Rect{0, 0, 96, 72});
    canvas.RebuildBuffers(96, 72, colors, nullptr);
    canvas.SetupProjection();
    CDisplayBuffer& buf = canvas.buffer;

    buf.SetRasterMode(RASTER_SET);
    buf.SetColor(0x20);
    canvas.DrawGrid(8);

    struct Segment {
        float x0, z0, x1, z1;
        uint16_t pattern;
        uint8_t color;
    } lines[] = {
        {-20, -14, 20, -14, LINE_SOLID, 0x01}, {20, -14, 0, 14, LINE_DASHED, 0x01},
        {0, 14, -20, -14, LINE_DOTTED, 0x01},  {-30, 5, 40, 12, LINE_SOLID, 0x04},
        {-40, -30, 40, 30, LINE_DASHED, 0x80},
    };
    for (const Segment& s : lines) {
        CachePoint a = at(s.x0, s.z0), b = at(s.x1, s.z1);
        PanePoint pa, pb;
        ASSERT_EQ(canvas.ClipLine(&a, &b, &pa, &pb), 0);
        buf.SetLinePattern(s.pattern);
        buf.SetColor(s.color);
        canvas.DrawLine(pa, pb, s.color);
    }
    buf.SetLinePattern(LINE_SOLID);
    buf.SetColor(0x08);
    for (float x : {-20.f, 20.f, 0.f}) {
        CachePoint p = at(x, x == 0 ? 14.f : -14.f);
        PanePoint pp;
        ASSERT_EQ(canvas.ProjectPoint(&p, &pp), 0);
        canvas.DrawPointMarker(pp, 0x08);
    }
    buf.SetColor(0x10);
    for (int shape = 0; shape < 4; ++shape) {
        CachePoint p = at(-18.f + 12.f * shape, 9);
        PanePoint pp;
        ASSERT_EQ(canvas.ProjectPoint(&p, &pp), 0);
        canvas.DrawHandleMarker(pp, shape, 0x10);
    }
    // A point marker at the corner is cut by the pane edge.
    buf.SetColor(0x08);
    canvas.DrawPointMarker(PanePoint{95, 0}, 0x08);

    QImage actual(96, 72, QImage::Format_RGB32);
    {
        QPainter painter(&actual);
        CPainterDevice device(painter);
        ASSERT_TRUE(buf.Blit(0, 0, 96, 72, device, 0, 0));
    }
    std::string expectedPath = data_path("pane_golden.png");
    if (std::getenv("SOLVANE_UPDATE_GOLDEN")) {
        ASSERT_TRUE(actual.save(QString::fromStdString(expectedPath)));
        return;
    }
    QImage expected(QString::fromStdString(expectedPath));
    ASSERT_FALSE(expected.isNull()) << "missing " << expectedPath;
    expected = expected.convertToFormat(QImage::Format_RGB32);
    bool same = expected.size() == actual.size();
    for (int y = 0; same && y < 72; ++y)
        for (int x = 0; same && x < 96; ++x)
            same = expected.pixel(x, y) == actual.pixel(x, y);
    if (!same) {
        std::string actualPath = output_path("pane_golden.actual.png");
        actual.save(QString::fromStdString(actualPath));
        FAIL() << "pane differs from " << expectedPath << "; see " << actualPath;
    }
}

} // namespace
