// Test fixture of the attribute sheet tests on the real main window: the
// program started offscreen with a picked sphere in the Detail editor and
// QuickRender set to a small ray-traced picture.
#pragma once

#include "app/shell/main_frame.h"
#include "app/viewer/pic_frame.h"
#include "core/model/object.h"
#include "display/offscreen_bitmap.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_editor.h"
#include "render/ui/quick_render_sheet.h"
#include "tests/support/dialog_play.h"
#include "tests/support/finished_viewer.h"
#include "tests/support/message_recorder.h"
#include "tests/support/program_app.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <vector>

class AttribAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = start_program_app(profile);
        frame = app->MainFrame();
        ASSERT_NE(frame, nullptr);
        editor = dynamic_cast<CDetailEditor*>(app->CurrentEditor());
        ASSERT_NE(editor, nullptr);
        sphere = new_object();
        sphere->type = SHAPE_SPHERE;
        // Indices 1 to 3 all start at 255, so a later reading of 0 at index 1 shows that the
        // sheet's new colour reached the sphere.
        sphere->size = Vector{150.0f, 150.0f, 150.0f}; // the view stands 800 away
        sphere->color[1] = 255;
        sphere->color[2] = sphere->color[3] = 255;
        list_add_tail(editor->ObjectList(), &sphere->node);
        // The sphere is added to the editor's list and picked, so the attribute sheet and
        // QuickRender both work on it.
        PickObject(editor, sphere, false);
        app->quickRenderValues.valid = true;
        // 160 by 120 gives the 19200 pixels that QuickRender returns, with the centre at index 60
        // * 160 + 80.
        app->quickRenderValues.general.width = 160;
        app->quickRenderValues.general.height = 120;
        app->quickRenderValues.general.modeIndex = 0; // Trace
    }
    void TearDown() override
    {
        close_picture_viewers();
        stop_program_app(*app, messages);
    }
    // QuickRender to a finished picture; the picture's pixels as RGB.
    std::vector<std::array<int, 3>> QuickRender()
    {
        // The handler is registered before OnQuickRender, which opens the sheet, so the sheet is
        // accepted with the values set in SetUp.
        in_window<CQuickRenderSheet>([](CQuickRenderSheet* sheet) { sheet->accept(); });
        app->OnQuickRender();
        std::vector<std::array<int, 3>> pixels;
        // Waits up to 30000 ms; on timeout it returns an empty vector, so the callers' size
        // assertions fail.
        if (!QTest::qWaitFor([] { return finished_viewer() != nullptr; }, 30000)) {
            ADD_FAILURE() << "no picture";
            return pixels;
        }
        CPicFrame* viewer = finished_viewer();
        const COffscreenBitmap& image = *viewer->bitmap;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                // Each pixel takes three bytes, stored blue, green, red; the next line reverses
                // them to RGB.
                const uint8_t* p = image.Row(y) + 3 * x;
                pixels.push_back({p[2], p[1], p[0]});
            }
        delete viewer;
        return pixels;
    }

    TempDir dir;
    // Declared after dir, so the temp folder exists before this path is built.
    std::string profile = dir / "solvane.ini";
    MessageRecorder messages;
    std::unique_ptr<CSolvaneApp> app;
    CMainFrame* frame = nullptr;
    CDetailEditor* editor = nullptr;
    Object* sphere = nullptr;
};
