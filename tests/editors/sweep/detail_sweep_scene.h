// The scene the Detail editor's sweeps start from: a small meshed sphere at
// the origin and an open path below it, both picked, a copy of the sphere on
// the clipboard, the pick mode chosen through its own command (in the modes
// that edit the sphere's elements, one of its points hidden), and the view
// settings as they were when the program started. The command sweep and the
// gesture sweep both use it.
#pragma once

#include "core/files/object_file.h"
#include "core/kernel/list.h"
#include "core/kernel/strings.h"
#include "core/model/object_cache.h"
#include "editors/common/pick_ops.h"
#include "editors/common/view_commands.h"
#include "editors/detail/detail_command_table.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/detail_objects.h"
#include "geometry/mesh/primitives.h"
#include "tests/support/command_sweep.h"
#include "tests/support/program_window.h"
#include "tests/support/sweep_view_reset.h"

#include <QFileDialog>
#include <QImage>
#include <QPainter>

#include <cstring>
#include <string>
#include <vector>

// A pick mode as the Mode menu offers it: the mode, its command and the
// command's tool tip ("Add Faces"; the menu texts repeat under Pick and
// Add).
struct DetailSweepMode {
    int mode;
    unsigned command;
    std::string name;
};

// The pick modes of the editor's own command table (its rows checked by
// pick mode), in table order.
inline std::vector<DetailSweepMode> detail_sweep_modes()
{
    std::vector<DetailSweepMode> modes;
    for (const DetailCommand& row : detail_command_table()) {
        if (row.check != CHECK_PICK_MODE)
            continue;
        std::string name;
        if (const CommandInfo* info = find_command(row.id); info && info->prompt)
            if (const char* tip = std::strchr(info->prompt, '\n'))
                name = tip + 1;
        if (name.empty())
            name = "mode " + std::to_string(detail_mode_of_command(row.id));
        modes.push_back({detail_mode_of_command(row.id), row.id, name});
    }
    return modes;
}

// The commands the sweeps and the walk leave out, each with its reason.
inline SweepLeftOut detail_sweep_left_out()
{
    return {
        {ID_APP_EXIT, "ends the program"},
        {ID_FORMS_EDITOR, "switches to the Forms editor, which has sweeps of its own"},
        {ID_SPLINE_EDITOR, "switches to the Spline editor, which has sweeps of its own"},
        {ID_STAGE_EDITOR, "switches to the Stage editor, which has sweeps of its own"},
    };
}

// A made object under a name.
inline Object* detail_sweep_named(Object* object, const char* name)
{
    set_name_field(object->name, name);
    return object;
}

// Where the path lies: below the sphere, along X, so that the front pane
// shows its two knots apart and its origin away from the sphere's.
inline constexpr float kSweepPathZ = -110.0f;

// The standard open path (two knots along Y through the origin) laid along
// X below the sphere.
inline Object* detail_sweep_path(CDetailEditor* e)
{
    Object* path =
        detail_sweep_named(make_standard_object(STANDARD_OPEN_PATH, Vector{0, 0, 0},
                                                e->spherePoints, e->groundPoints, e->groundSize),
                           "PATH");
    path->frame.origin = Vector{0, 0, kSweepPathZ};
    for (int i = 0; i < path->knot_count; ++i) {
        Knot& knot = path->knots[i];
        knot.frame.origin = Vector{i == 0 ? -50.0f : 50.0f, 0, kSweepPathZ};
        knot.frame.axes.X = Vector{0, -1, 0};
        knot.frame.axes.Y = Vector{1, 0, 0};
        knot.frame.axes.Z = Vector{0, 0, 1};
    }
    return path;
}

class DetailSweepTest : public ProgramWindowTest {
protected:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        ASSERT_NE(Detail(), nullptr);
        EditorHost* host = Detail()->Host();
        ASSERT_NE(host, nullptr);
        startView_ = host->ViewSetup();
        startZoom_ = host->ZoomFactor();
        startGridSize_ = Detail()->gridSize;
        startPerspMode_ = Detail()->perspMode;
        startBlobDensity_ = Detail()->blobMeshDensity;
    }

    CDetailEditor* Detail() const { return dynamic_cast<CDetailEditor*>(Editor()); }

    // Ends what a command or gesture left running: the transform tool, a
    // pending click, a window of its own. What follows settles the program:
    // the comparison after a command, the rebuild of the scene before one.
    void Finish()
    {
        CDetailEditor* e = Detail();
        if (e->transformTool)
            frame->Commands()->execute(ID_INTERACTIVE_CANCEL);
        if (e->HasPendingMode())
            e->CancelPendingMode();
        close_windows_beside(frame);
    }

    // Puts back every view setting a command may change.
    void ResetView(int quad)
    {
        CDetailEditor* e = Detail();
        EditorHost* host = e->Host();
        reset_sweep_view(*e, frame, SweepView{quad, startPerspMode_, startGridSize_});
        e->blobMeshDensity = startBlobDensity_;
        e->constrain = 0;
        e->magnetismOn = 0;
        e->magnet = MagnetismSettings{};
        host->ViewSetup() = startView_;
        host->SetZoomFactor(startZoom_);
        host->UpdateViewScale();
        e->OnPerspCameraMoved();
    }

    // Runs the mode's command from the Mode menu; it must be enabled. Hide
    // Points is not offered in the object modes: the user comes to it from
    // Points.
    void ChooseMode(const DetailSweepMode& mode)
    {
        if (mode.mode == PICK_HIDE_POINTS && !command_enabled_now(frame, mode.command)) {
            ASSERT_TRUE(command_enabled_now(frame, ID_PICK_POINTS));
            frame->Commands()->execute(ID_PICK_POINTS);
        }
        ASSERT_TRUE(command_enabled_now(frame, mode.command)) << mode.name;
        frame->Commands()->execute(mode.command);
        ASSERT_EQ(Detail()->pick_mode, mode.mode) << mode.name;
    }

    // The scene in the mode: the sphere and the path both picked (the path
    // first in Edit Path), a few elements picked and the first item
    // highlighted; drawn anew and settled. With `fewerPicks` the object
    // modes pick the sphere alone and Edit Path the first knot alone, so
    // that a click may add the other.
    void Prepare(const DetailSweepMode& mode, int quad, bool fewerPicks = false)
    {
        CDetailEditor* e = Detail();
        ASSERT_NE(e, nullptr);
        Finish();
        // Each change of mode below draws the scene; without the grid that
        // drawing is cheaper, and ResetView turns it on before the redraw
        // that ends here.
        e->SetGridOn(0);
        e->SetPickMode(PICK_GROUPS);
        ClearAllPicks(e);
        e->ClearHighlights();
        e->DiscardUndo();
        e->DiscardEdgeLine();
        free_object_list(&e->objectList, e->Hooks());
        free_object_list(&e->clipboardList, e->Hooks());
        ResetView(quad);

        Object* sphere = detail_sweep_named(make_sphere(60, 8, 6, false), "SPHERE");
        Object* path = detail_sweep_path(e);
        for (Object* o : {sphere, path}) {
            list_add_tail(&e->objectList, &o->node);
            update_object_cache(o, e->Hooks());
        }
        // On the clipboard as Copy leaves an object: without a display
        // cache, which Paste gives its copies.
        Object* copy = detail_sweep_named(make_sphere(30, 6, 4, false), "COPY");
        free_object_cache(copy);
        list_add_tail(&e->clipboardList, &copy->node);
        const bool pathFirst = mode.mode == PICK_EDIT_PATH;
        const bool objectModes = mode.mode == PICK_GROUPS || mode.mode == PICK_OBJECT;
        PickObject(e, pathFirst ? path : sphere, false);
        if (!fewerPicks || !objectModes)
            PickObject(e, pathFirst ? sphere : path, false);

        ASSERT_NO_FATAL_FAILURE(ChooseMode(mode));
        for (int i = 0; i < 4; ++i) {
            if (mode.mode == PICK_FACES)
                pick_face(e, i);
            else if (mode.mode == PICK_EDGES)
                pick_edge(e, i);
            else if (mode.mode == PICK_POINTS || mode.mode == PICK_DRAG_POINTS)
                pick_point(e, i);
            else if (mode.mode == PICK_EDIT_PATH && i < (fewerPicks ? 1 : 2))
                PickKnot(e, i);
        }
        // One point hidden, with the edges and faces on it, so that what
        // shows hidden elements again has something to show.
        if (Object* o = e->current_object; o && o->point_count > 0) {
            e->HighlightPoint(o->point_count - 1);
            e->HideHighlightedPoints();
        }
        if (has_items_to_highlight(e))
            MoveHighlight(e, HIGHLIGHT_FIRST);
        frame->Commands()->execute(ID_VIEW_REDRAW);
        WakeAndSettle();
    }

    // Writes the files the open dialogs are answered with: an object file
    // written by the program's own writer, and a small picture.
    void MakeAnswerFiles()
    {
        Object* sphere = detail_sweep_named(make_sphere(40, 6, 4, false), "LOADED");
        ASSERT_NE(sphere, nullptr);
        const int saved =
            save_object_file(objectFile_.c_str(), sphere, nullptr, OBJWRITE_NO_KEY_CELLS);
        free_object(sphere, nullptr);
        ASSERT_NE(saved, 0);
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor(40, 90, 160));
        QPainter painter(&picture);
        painter.fillRect(8, 8, 24, 16, QColor(220, 200, 60));
        painter.end();
        ASSERT_TRUE(picture.save(QString::fromStdString(pictureFile_), "PNG"));
    }

    // The open dialogs of objects and pictures get the files of
    // MakeAnswerFiles; every other file dialog is cancelled.
    FileAnswer Files() const
    {
        return [this](QFileDialog* dialog) {
            if (dialog->acceptMode() != QFileDialog::AcceptOpen)
                return QString();
            const QString filters = dialog->nameFilters().join(' ');
            if (filters.contains("Object files")) {
                ++objectAnswers_;
                return QString::fromStdString(objectFile_);
            }
            if (filters.contains("Image Files")) {
                ++pictureAnswers_;
                return QString::fromStdString(pictureFile_);
            }
            return QString();
        };
    }

    std::string objectFile_ = dir / "loaded.qob";
    std::string pictureFile_ = dir / "backdrop.png";
    mutable int objectAnswers_ = 0;
    mutable int pictureAnswers_ = 0;

    PaneViewSetup startView_;
    double startZoom_ = 1.0;
    double startGridSize_ = 20.0;
    int startPerspMode_ = 0;
    int startBlobDensity_ = 5;
};
