// The scene and states the Spline editor's sweeps start from: a group
// holding a square and a circle outline, the origin left free, in each mode of the editor's Mode
// menu, entered through its command, with what enables most of the mode's
// commands picked (the group, both outlines, or two knots of the square, or
// the square's first knot under control) and an item highlighted, a copy of
// the square on the clipboard.
#pragma once

#include "core/files/object_file.h"
#include "core/model/object_cache.h"
#include "core/model/object_names.h"
#include "editors/common/pick_ops.h"
#include "editors/common/view_commands.h"
#include "editors/spline/spline_editor.h"
#include "tests/geometry/path/extrude_test_support.h"
#include "tests/support/command_sweep.h"
#include "tests/support/program_window.h"
#include "tests/support/sweep_view_reset.h"

#include "tests/support/temp_dir.h"

#include <QFileDialog>
#include <QImage>
#include <QStringList>

#include <string>

// Commands that cannot run in a sweep.
inline const SweepLeftOut kSplineSweepLeftOut = {
    {ID_SPLINE_EDITOR, "switches to the editor already shown (greyed anyway)"},
    {ID_DETAIL_EDITOR, "leaves the Spline editor for another editor"},
    {ID_FORMS_EDITOR, "leaves the Spline editor for another editor"},
    {ID_STAGE_EDITOR, "leaves the Spline editor for another editor"},
    {ID_APP_EXIT, "ends the program"},
};

// The files the sweeps answer an open-file dialog with: a spline file
// holding one outline, written by the program's own writer, and a small
// picture; each file given is counted.
struct SplineSweepFiles {
    explicit SplineSweepFiles(const TempDir& dir)
        : splineFile(dir / "loaded.qsp"), pictureFile(dir / "backdrop.png")
    {
    }
    // A spline file holding a triangle outline above the scene, and a
    // picture for a backdrop.
    void Write(CSplineEditor* spline)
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
    QString For(QFileDialog* dialog)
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

    std::string splineFile;
    std::string pictureFile;
    int splineFilesGiven = 0;
    int picturesGiven = 0;
};

class SplineSweepTest : public ProgramWindowTest {
public:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        ASSERT_FALSE(HasFailure());
        spline = SwitchTo<CSplineEditor>(ID_SPLINE_EDITOR);
        ASSERT_NE(spline, nullptr);
        startPerspMode = spline->perspMode;
        startGridSize = spline->gridSize;
    }
    // The knot modes draw their working drawing at idle.
    bool Busy(C3DEditor* editor) const override
    {
        const auto* s = dynamic_cast<const CSplineEditor*>(editor);
        return ProgramWindowTest::Busy(editor) || (s && s->workingDrawing && s->redrawNeeded);
    }

    // The name of the state of a mode: its menu text.
    std::string ModeName(const SplineModeCommand& mode) const
    {
        const std::string label = command_label(frame, mode.id);
        return label.substr(0, label.find(" ("));
    }

    // The scene, mode, picks, view settings and layout every command or
    // gesture starts from; perspMode < 0 keeps the perspective pane's mode
    // the sweep started with.
    void Prepare(const SplineModeCommand& mode, int quad, int perspMode = -1)
    {
        EndWork();
        spline->CancelPendingMode();
        spline->SetMode(PICK_OBJECT);
        spline->FreePickState();
        spline->ClearHighlights();
        spline->FreeObjectList(&spline->objectList);
        spline->FreeObjectList(&spline->clipboardList);
        reset_sweep_view(
            *spline, frame,
            SweepView{quad, perspMode < 0 ? startPerspMode : perspMode, startGridSize});
        ASSERT_NO_FATAL_FAILURE(AddScene());
        ASSERT_NO_FATAL_FAILURE(PickFor(mode));
        spline->DiscardUndo();
        spline->modified = 0;
        // Drawn anew, so that each command starts from what a redraw shows.
        view_redraw(*spline);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }

    // Ends what a command or gesture left running, as the user ends it: the
    // interactive transform tool, a window beside the main window.
    void EndWork()
    {
        if (spline->transformTool)
            spline->FinishTransformTool();
        close_windows_beside(frame);
    }

    // A group "OUTLINES", its axis below the origin, holding a square
    // outline to the left and a circle to the right, in the front view's
    // plane.
    void AddScene()
    {
        group = new_object();
        set_name_field(group->name, "OUTLINES");
        vset(&group->frame.origin, 0, 0, -50);
        square = square_outline(25, -50, 0);
        set_name_field(square->name, "SQUARE");
        vset(&square->frame.origin, -50, 0, 0);
        circle = circle_outline(25);
        set_name_field(circle->name, "CIRCLE");
        vset(&circle->frame.origin, 50, 0, 0);
        for (int k = 0; k < circle->knot_count; ++k)
            circle->knots[k].frame.origin.x += 50;
        for (Object* child : {square, circle}) {
            child->parent = group;
            list_add_tail(&group->children, &child->node);
        }
        List added;
        list_new(&added);
        list_add_tail(&added, &group->node);
        ASSERT_EQ(ensure_list_caches(&added, spline->Hooks()), 1);
        merge_objects(&added, &spline->objectList, &spline->objectList, false);
        spline->RedrawScene(1, 1);
    }

    // Runs a command as the user would; it must be enabled.
    void Command(unsigned id)
    {
        ASSERT_TRUE(command_enabled_now(frame, id)) << command_label(frame, id);
        frame->Commands()->action(id)->trigger();
    }

    // What enables most commands of the mode, the mode entered through its
    // command; the clipboard holds a copy of the square.
    void PickFor(const SplineModeCommand& mode)
    {
        PickObject(spline, square, true);
        ASSERT_EQ(spline->CopyPickedObjects(), 1);
        ClearAllPicks(spline);
        if (mode.mode == PICK_GROUPS) {
            PickObject(spline, group, true);
        } else if (mode.mode == PICK_OBJECT) {
            PickObject(spline, square, true);
            PickObject(spline, circle, true);
        } else {
            PickObject(spline, square, true);
        }
        ASSERT_NO_FATAL_FAILURE(Command(mode.id));
        ASSERT_EQ(spline->pick_mode, mode.mode);
        if (mode.mode == PICK_EDIT_PATH) {
            PickKnot(spline, 0);
            PickKnot(spline, 1);
        }
        if (mode.mode == PICK_KNOT_CONTROL) {
            const Vector at = square->knots[0].frame.origin;
            spline->KnotModeEvent(KNOT_PRESS, 0, at);
            spline->KnotModeEvent(KNOT_RELEASE, NO_KNOT, at);
            ASSERT_TRUE(knot_control_active(spline->knotControl));
        }
        if (has_items_to_highlight(spline))
            pick_highlight(*spline, HIGHLIGHT_FIRST);
    }

    // The steps of a sweep from the state of a mode in a layout.
    SweepSteps Steps(const SplineModeCommand& mode, int quad, int perspMode = -1)
    {
        SweepSteps steps;
        steps.prepare = [=, this] { ASSERT_NO_FATAL_FAILURE(Prepare(mode, quad, perspMode)); };
        steps.settle = [this] { ASSERT_NO_FATAL_FAILURE(WakeAndSettle()); };
        steps.finish = [this] {
            EndWork();
            ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
        };
        return steps;
    }

    CSplineEditor* spline = nullptr;
    Object* group = nullptr;
    Object* square = nullptr;
    Object* circle = nullptr;
    int startPerspMode = 0;
    double startGridSize = 0;
};
