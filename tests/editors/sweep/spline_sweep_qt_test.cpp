// Every command the main window offers in the Spline editor, run from each
// of its modes (those of its Mode menu) in the quad layout and in the front
// pane alone; after each one every pane shows what View/Redraw shows. The
// states are those of spline_sweep_fixture.h. The commands that open a file
// (Object/Load, Backdrop/Load, View Image) are answered with a real file: a
// spline file holding one outline, written by the program's own writer, and
// a small picture.
#include "core/files/object_file.h"
#include "tests/editors/sweep/spline_sweep_fixture.h"

#include <QFileDialog>
#include <QImage>
#include <QStringList>

#include <string>

namespace {

// Commands that cannot run in a sweep.
const SweepLeftOut kLeftOut = {
    {ID_SPLINE_EDITOR, "switches to the editor already shown (greyed anyway)"},
    {ID_DETAIL_EDITOR, "leaves the Spline editor for another editor"},
    {ID_FORMS_EDITOR, "leaves the Spline editor for another editor"},
    {ID_STAGE_EDITOR, "leaves the Spline editor for another editor"},
    {ID_APP_EXIT, "ends the program"},
};

class SplineSweep : public SplineSweepTest {
public:
    void SetUp() override
    {
        SplineSweepTest::SetUp();
        ASSERT_FALSE(HasFailure());
        ASSERT_NO_FATAL_FAILURE(WriteFiles());
    }

    // A spline file holding a triangle outline above the scene, and a
    // picture for a backdrop.
    void WriteFiles()
    {
        Object* outline = polygon_outline({{-20, 40}, {20, 40}, {0, 70}});
        set_name_field(outline->name, "LOADED");
        List list;
        list_new(&list);
        list_add_tail(&list, &outline->node);
        const int saved = save_object_file(splineFile.c_str(), outline, nullptr,
                                           OBJWRITE_NO_KEY_CELLS | OBJWRITE_PATHS_ONLY);
        free_object_list(&list, spline->Hooks());
        ASSERT_NE(saved, 0);
        QImage picture(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 4, y * 5, 128));
        ASSERT_TRUE(picture.save(QString::fromStdString(pictureFile)));
    }

    // The file an open-file dialog is answered with: the spline file where
    // spline files are asked for, the picture where pictures are.
    QString FileFor(QFileDialog* dialog)
    {
        if (dialog->acceptMode() != QFileDialog::AcceptOpen)
            return {};
        const QString filters = dialog->nameFilters().join(' ');
        if (filters.contains("qsp", Qt::CaseInsensitive)) {
            ++splineFilesGiven;
            return QString::fromStdString(splineFile);
        }
        if (filters.contains("png", Qt::CaseInsensitive)) {
            ++picturesGiven;
            return QString::fromStdString(pictureFile);
        }
        return {};
    }

    std::string splineFile = dir / "loaded.qsp";
    std::string pictureFile = dir / "backdrop.png";
    int splineFilesGiven = 0;
    int picturesGiven = 0;
};

TEST_F(SplineSweep, EveryCommandInEveryModeLeavesThePanesAsRedrawn)
{
    for (const SweepLayout& layout : kSweepLayouts)
        for (const SplineModeCommand& mode : spline_mode_commands()) {
            SweepSteps steps = Steps(mode, layout.quad);
            steps.files = [this](QFileDialog* dialog) { return FileFor(dialog); };
            sweep_state(frame, ModeName(mode) + ", " + layout.name, steps, kLeftOut);
        }
    // Object/Load in every state; Backdrop/Load and View Image in every
    // state.
    EXPECT_EQ(splineFilesGiven, 10);
    EXPECT_EQ(picturesGiven, 20);
}

// The files the sweep answers with are read: the outline joins the scene,
// the picture becomes the front pane's backdrop.
TEST_F(SplineSweep, TheFilesItAnswersWithAreLoaded)
{
    const SplineModeCommand mode = spline_mode_commands().front();
    ASSERT_NO_FATAL_FAILURE(Prepare(mode, 1));
    {
        DefaultAnswers answers([this](QFileDialog* dialog) { return FileFor(dialog); });
        ASSERT_NO_FATAL_FAILURE(Command(ID_OBJECT_LOAD));
        ASSERT_NO_FATAL_FAILURE(Command(ID_BACKDROP_LOAD));
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    EXPECT_NE(find_object("LOADED", &spline->objectList, false), nullptr);
    EXPECT_NE(backdrop_slot(spline->backdrops, PANE_FRONT), nullptr);
}

} // namespace
