// What the Stage editor's sweeps start each command or gesture from: one
// small project (a sphere with a part, a light, the camera and an open path
// over ten frames, seen at frame 2), in one of the editor's pick modes, in
// the quad layout or the front pane alone. The pick modes are the Mode
// commands of the editor's own command table, each entered through its
// command.
#pragma once

#include "core/files/object_file.h"
#include "core/files/staging_file.h"
#include "core/model/actor.h"
#include "core/model/bar.h"
#include "editors/common/pick_ops.h"
#include "editors/common/view_commands.h"
#include "editors/stage/stage_command_table.h"
#include "editors/stage/stage_editor.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/keys.h"
#include "resources/commands/command_table.h"
#include "tests/support/command_sweep.h"
#include "tests/support/program_window.h"
#include "tests/support/sphere_with_part.h"
#include "tests/support/stage_no_bar_dialogs.h"
#include "tests/support/sweep_view_reset.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QFileDialog>
#include <QImage>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Where the actors stand.
inline constexpr Vector kStageLightAt{120, 0, 80};
inline constexpr Vector kStagePathAt{-120, 0, -60};
inline constexpr int kStageFrames = 10;
inline constexpr int kStageShownFrame = 2;

// A pick mode of the editor: the Mode command that enters it, the mode and
// its menu text.
struct StageSweepMode {
    unsigned command;
    int pickMode;
    std::string name;
};

// The pick modes, read from the editor's command table: the rows whose
// check mark names a pick mode.
inline std::vector<StageSweepMode> stage_sweep_modes()
{
    std::vector<StageSweepMode> modes;
    for (const StageCommand& row : stage_command_table()) {
        const int mode = stage_checked_pick_mode(row.check);
        if (mode < 0)
            continue;
        const CommandInfo* info = find_command(row.id);
        QString name = info ? QString::fromUtf8(info->menu).remove('&') : QString();
        modes.push_back({row.id, mode, name.toStdString()});
    }
    return modes;
}

// One state of a sweep: the pick mode and the layout.
struct StageSweepState {
    StageSweepMode mode;
    SweepLayout layout;
    std::string Name() const { return mode.name + ", " + layout.name; }
};

// Every pick mode in each of the sweeps' layouts.
inline std::vector<StageSweepState> stage_sweep_states()
{
    std::vector<StageSweepState> states;
    for (const StageSweepMode& mode : stage_sweep_modes())
        for (const SweepLayout& layout : kSweepLayouts)
            states.push_back({mode, layout});
    return states;
}

// The commands the sweeps do not run, with the reason.
inline const SweepLeftOut kStageSweepLeftOut = {
    {ID_DETAIL_EDITOR, "switches to another editor: that editor's own sweep covers its panes"},
    {ID_FORMS_EDITOR, "switches to another editor: that editor's own sweep covers its panes"},
    {ID_SPLINE_EDITOR, "switches to another editor: that editor's own sweep covers its panes"},
    {ID_STAGE_EDITOR, "the editor shown already"},
    {ID_APP_EXIT, "ends the program"},
};

class StageSweepTest : public ProgramWindowTest {
public:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        ASSERT_FALSE(HasFailure());
        editor = SwitchTo<CStageEditor>(ID_STAGE_EDITOR);
        ASSERT_NE(editor, nullptr);
        ASSERT_NO_FATAL_FAILURE(BuildProject());
    }
    // The last command's changes are dropped unasked.
    void TearDown() override
    {
        if (editor)
            editor->ResetProject();
        ProgramWindowTest::TearDown();
    }

    // The project made once and written to a staging file, which Prepare
    // reads again before every command.
    void BuildProject()
    {
        std::unique_ptr<StageCompanions> real = std::move(editor->companions);
        editor->companions = std::make_unique<NoBarDialogs>();
        std::string nextFile = dir / "path.qob";
        editor->fileDialog = [&nextFile](FileDialogRequest& request) {
            set_chosen_file(request, nextFile);
            return true;
        };
        ASSERT_EQ(editor->BuildNewProject(kStageFrames, 0), 1);
        ASSERT_EQ(editor->LoadObjectActor(BallFile()), 1);
        editor->OnAddLight();
        editor->OnAddPath();
        editor->fileDialog = nullptr;
        editor->companions = std::move(real);
        Place("LIGHTSOURCE", kStageLightAt);
        Place("PATH", kStagePathAt);
        editor->projectName = project;
        ASSERT_EQ(editor->WriteProject(), STAGE_WRITTEN);
        ASSERT_NO_FATAL_FAILURE(KeepAsMade(project));
        messages.clear();
    }
    // The sphere BALL of radius 40 at the origin with its part KNOB above it.
    std::string BallFile()
    {
        Object* ball = new_sphere_with_part("BALL", 40, "KNOB", 12, 60);
        const std::string file = dir / "ball.qob";
        EXPECT_EQ(save_object_file(file.c_str(), ball, nullptr, 0), 1);
        free_object(ball, nullptr);
        return file;
    }
    void Place(const char* name, const Vector& at)
    {
        Actor* actor = find_actor(name, &editor->actors);
        ASSERT_NE(actor, nullptr) << name;
        ASSERT_FALSE(list_is_empty(&actor->bars[BARS_POSITION])) << name;
        bar_set_vector(reinterpret_cast<Bar*>(actor->bars[BARS_POSITION].head), 0, &at);
    }
    Object* FrameObject(const char* name)
    {
        Actor* actor = find_actor(name, &editor->actors);
        return actor ? actor->object : nullptr;
    }

    // The files a dialog that opens one is answered with: the same actors
    // under another name (written by the editor's own writer) for
    // Project/Open, the sphere for Object/Load, a picture for
    // View/Backdrop/Load and View Image.
    void WriteAnswerFiles()
    {
        editor->projectName = opened;
        ASSERT_EQ(editor->WriteProject(), STAGE_WRITTEN);
        editor->projectName = project;
        ball = BallFile();
        QImage picture(32, 24, QImage::Format_RGB32);
        picture.fill(QColor(40, 90, 160));
        ASSERT_TRUE(picture.save(QString::fromStdString(backdrop), "PNG"));
        for (const std::string* file : {&opened, &ball, &backdrop})
            ASSERT_NO_FATAL_FAILURE(KeepAsMade(*file));
        messages.clear();
    }
    // The files Prepare and the dialogs' answers read are kept as made: a
    // command may write over one (Save, or Yes to the question whether the
    // changes are saved before Open), and what the next command starts
    // from must not depend on the commands run before it.
    void KeepAsMade(const std::string& file)
    {
        QFile in(QString::fromStdString(file));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << file;
        asMade[file] = in.readAll();
    }
    void RestoreAsMade()
    {
        for (const auto& [file, bytes] : asMade) {
            QFile in(QString::fromStdString(file));
            if (in.open(QIODevice::ReadOnly) && in.readAll() == bytes)
                continue;
            in.close();
            QFile out(QString::fromStdString(file));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file;
            ASSERT_EQ(out.write(bytes), bytes.size()) << file;
        }
    }
    // The file an open dialog is given, by the kind of file it asks for; a
    // save dialog of an object or a project is given `savedPath` or
    // `savedProject` (empty: cancelled). Each file given is counted.
    QString FileFor(QFileDialog* dialog)
    {
        const QString filters = dialog->nameFilters().join(' ');
        if (dialog->acceptMode() != QFileDialog::AcceptOpen) {
            const std::string& saved = filters.contains("*.qob")   ? savedPath
                                       : filters.contains("*.qst") ? savedProject
                                                                   : std::string();
            if (saved.empty())
                return {};
            QFile::remove(QString::fromStdString(saved));
            ++given[saved];
            return QString::fromStdString(saved);
        }
        std::string file;
        if (filters.contains("*.qst"))
            file = opened;
        else if (filters.contains("*.qob"))
            file = ball;
        else if (filters.contains("*.png"))
            file = backdrop;
        if (!file.empty())
            ++given[file];
        return QString::fromStdString(file);
    }

    // --- The state every command or gesture starts from --------------------------------
    void Prepare(const StageSweepState& state)
    {
        CStageEditor& e = *editor;
        // The project, its picks, highlight, undo copy, path editing and
        // the camera view go with it.
        e.ResetProject();
        e.CancelPendingMode();
        if (e.cameraView)
            e.SetCameraView(0);
        if (e.quickStage)
            e.OnQuickStage();
        if (e.autoBackdrop)
            e.OnAutoBackdrop();
        e.bluing = 0;
        e.lineFlags = 3;
        // The view settings the view commands change, the layout of the
        // state.
        reset_sweep_view(e, frame, SweepView{state.layout.quad, PERSP_EDIT, 20.0});
        // The project again, as it was made, at the frame shown.
        ASSERT_NO_FATAL_FAILURE(RestoreAsMade());
        uint16_t frames = 0;
        uint16_t loop = 0;
        ASSERT_EQ(read_staging_file(project.c_str(), &e.actors, &frames, &loop, 0), 1);
        e.projectName = project;
        e.frameCount = frames;
        e.looping = loop;
        e.SyncEvaluator();
        ASSERT_EQ(e.SetupFrame(kStageShownFrame, 0), 1);
        e.modified = 0;
        // The mode through its command (Edit Path edits the first picked
        // path); then the picks: the path's first knot, or the sphere's
        // group and the light.
        if (state.mode.pickMode == PICK_EDIT_PATH)
            PickObject(&e, FrameObject("PATH"), false);
        ASSERT_TRUE(command_enabled_now(frame, state.mode.command)) << state.mode.name;
        frame->Commands()->action(state.mode.command)->trigger();
        ASSERT_EQ(e.pick_mode, state.mode.pickMode) << state.mode.name;
        if (state.mode.pickMode == PICK_EDIT_PATH) {
            PickKnot(&e, 0);
        } else {
            PickObject(&e, FrameObject("BALL"), false);
            PickObject(&e, FrameObject("LIGHTSOURCE"), false);
        }
        // The second item highlighted, as Highlight First and Next leave it.
        pick_highlight(e, HIGHLIGHT_FIRST);
        pick_highlight(e, HIGHLIGHT_NEXT);
        e.RedrawScene(1, 1);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    // What a command or gesture left running or open is ended as the user
    // would.
    void Finish()
    {
        if (editor->transformTool)
            frame->Commands()->action(ID_INTERACTIVE_CANCEL)->trigger();
        // Recenter and Zone Set wait for a click or drag: Esc gives it up.
        if (editor->HasPendingMode())
            editor->OnKeyDown(VK_ESCAPE, 1, 0);
        close_picture_viewers();
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    // The steps of a sweep of the state.
    SweepSteps Steps(const StageSweepState& state)
    {
        SweepSteps steps;
        steps.prepare = [this, state] { ASSERT_NO_FATAL_FAILURE(Prepare(state)); };
        steps.settle = [this] { ASSERT_NO_FATAL_FAILURE(WakeAndSettle()); };
        steps.finish = [this] { ASSERT_NO_FATAL_FAILURE(Finish()); };
        return steps;
    }

    CStageEditor* editor = nullptr;
    std::string project = dir / "sweep.stg";
    std::map<std::string, int> given;
    // The bytes of the files read again, as they were made.
    std::map<std::string, QByteArray> asMade;
    // The files save dialogs of object files and of projects are given
    // (empty: cancelled).
    std::string savedPath;
    std::string savedProject;
    std::string opened = dir / "opened.qst";
    std::string ball;
    std::string backdrop = dir / "backdrop.png";
};
