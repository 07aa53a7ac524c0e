// The Stage editor's commands in the real main window: the project kept
// when New or Open is cancelled, a failed write, the offer to reopen the last
// project, the hand-over to the Action editor with its undo, views from
// actors, the key-frame search, Clone, lights and paths, layers and path
// editing.
#include "core/files/staging_file.h"
#include "core/kernel/memory.h"
#include "editors/common/pick_ops.h"
#include "editors/stage/dialogs/actor_list_dlg.h"
#include "editors/stage/stage_clone.h"
#include "tests/editors/common/drawing_test_support.h"
#include "tests/editors/stage/stage_window_fixture.h"
#include "tests/support/prompt_script.h"

#include <QListWidget>

#include <filesystem>

namespace {

// The Action editor and the bar dialogs as a test plays them.
class FakeCompanions : public StageCompanions {
public:
    std::function<int(ActionHandOver&)> action; // none: no Action editor
    std::function<int(Bar*)> light;
    bool HasActionEditor() const override { return bool(action); }
    int RunActionEditor(ActionHandOver& handOver, EditorHost* host, QWidget*) override
    {
        if (host)
            host->SetCompanionWindow(host->Window());
        const int result = action(handOver);
        if (host)
            host->SetCompanionWindow(nullptr);
        return result;
    }
    int EditActorInfo(char*, uint16_t*, const List*, const Actor*, QWidget*) override { return -1; }
    int EditLightBar(Bar* bar, int, int, QWidget*) override { return light ? light(bar) : -1; }
    int EditObjectFileBar(Bar*, int, int, Object*, EditorHost*, QWidget*) override { return -1; }
};

} // namespace

class StageCommandsWindow : public StageWindowTest {
protected:
    void SetUp() override
    {
        StageWindowTest::SetUp();
        ASSERT_FALSE(HasFailure());
        auto fake = std::make_unique<FakeCompanions>();
        companions = fake.get();
        editor->companions = std::move(fake);
    }
    // A project of 10 frames with the sphere BALL.
    void ProjectWithBall()
    {
        ASSERT_NO_FATAL_FAILURE(NewProject(10));
        nextFile = SphereFile("BALL", 40.0f);
        ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_OBJECT_LOAD));
        ASSERT_NE(ActorNamed("BALL"), nullptr);
    }
    void PickBall()
    {
        Actor* ball = ActorNamed("BALL");
        ASSERT_NE(ball->object, nullptr);
        ASSERT_NO_FATAL_FAILURE(Settle());
        ClickAt(ball->object->frame.origin);
        ASSERT_EQ(editor->picked_count, 1);
    }
    FakeCompanions* companions = nullptr;
};

TEST_F(StageCommandsWindow, CancellingNewOrOpenKeepsTheOpenProject)
{
    ASSERT_NO_FATAL_FAILURE(ProjectWithBall());
    ASSERT_EQ(editor->modified, 1);
    // New: No to saving, then Cancel in the Frame Count dialog.
    messages.clear();
    messages.answer(ANSWER_NO);
    in_dialog<CFrameCountDlg>([](CFrameCountDlg* d) { press(d, QDialogButtonBox::Cancel); });
    ASSERT_NO_FATAL_FAILURE(Menu({"Pro&ject"}, ID_PROJECT_NEW));
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), "Save Changes?");
    EXPECT_NE(ActorNamed("BALL"), nullptr);
    EXPECT_EQ(editor->frameCount, 10);
    // Open: No to saving, then Cancel in the file dialog.
    messages.answer(ANSWER_NO);
    ASSERT_NO_FATAL_FAILURE(Menu({"Pro&ject"}, ID_PROJECT_OPEN));
    EXPECT_NE(ActorNamed("BALL"), nullptr);
    EXPECT_EQ(editor->modified, 1);
    // Close with Cancel to the question keeps it too; with No it goes.
    messages.answer(ANSWER_CANCEL);
    ASSERT_NO_FATAL_FAILURE(Menu({"Pro&ject"}, ID_PROJECT_CLOSE));
    EXPECT_NE(ActorNamed("BALL"), nullptr);
    messages.answer(ANSWER_NO);
    ASSERT_NO_FATAL_FAILURE(Menu({"Pro&ject"}, ID_PROJECT_CLOSE));
    EXPECT_TRUE(list_is_empty(&editor->actors));
    EXPECT_EQ(editor->frameCount, 0);
    EXPECT_EQ(frame->windowTitle(), "Solvane - Stage Editor");
}

TEST_F(StageCommandsWindow, AFailedWriteIsRetriedAbortedOrIgnored)
{
    ASSERT_NO_FATAL_FAILURE(NewProject(3));
    const std::string unreachable = dir / "no-such-folder/project.qst";
    nextFile = unreachable;
    messages.clear();
    messages.answer(ANSWER_OK);    // the writer's own message
    messages.answer(ANSWER_RETRY); // once more
    messages.answer(ANSWER_OK);
    messages.answer(ANSWER_ABORT);
    ASSERT_NO_FATAL_FAILURE(Menu({"Pro&ject"}, ID_PROJECT_SAVE_AS));
    int asked = 0;
    for (const MessageRequest& m : messages.messages())
        if (m.text == "Error writing output file.") {
            ++asked;
            EXPECT_EQ(m.buttons, MESSAGE_ABORT_RETRY_IGNORE);
        }
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(editor->modified, 1);
    // Ignore while leaving the editor lets the switch go on, unsaved.
    messages.clear();
    messages.answer(ANSWER_YES); // save the changes
    messages.answer(ANSWER_OK);
    messages.answer(ANSWER_IGNORE);
    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_DETAIL_EDITOR));
    EXPECT_NE(dynamic_cast<CDetailEditor*>(app->CurrentEditor()), nullptr);
    EXPECT_FALSE(std::filesystem::exists(unreachable));
    editor = nullptr;
}

TEST_F(StageCommandsWindow, TheLastProjectIsOfferedAgainOnce)
{
    // A project of one frame written beside, remembered as the last one.
    List actors;
    list_new(&actors);
    const std::string file = dir / "last.qst";
    {
        List read;
        list_new(&read);
        uint16_t frames = 1, loop = 0;
        ASSERT_EQ(write_staging_file(file.c_str(), &read, 1, 0), 1);
        ASSERT_EQ(read_staging_file(file.c_str(), &actors, &frames, &loop, 0), 1);
        ASSERT_EQ(write_staging_file(file.c_str(), &actors, 1, 0), 1);
        free_actor_list(&actors);
    }
    app->prefs.last_project = file;
    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_DETAIL_EDITOR));
    messages.clear();
    messages.answer(ANSWER_YES);
    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_STAGE_EDITOR));
    editor = dynamic_cast<CStageEditor*>(app->CurrentEditor());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([this, &file] { return editor->projectName == file; }, 5000));
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), "Open Project \"" + file + "\" ?");
    EXPECT_NE(ActorNamed("CAMERA"), nullptr);
    EXPECT_EQ(editor->currentFrame, 1);

    // A path too long for the preference is not offered.
    app->prefs.last_project = dir / (std::string(300, 'x') + ".qst");
    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_DETAIL_EDITOR));
    messages.clear();
    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_STAGE_EDITOR));
    editor = dynamic_cast<CStageEditor*>(app->CurrentEditor());
    QTest::qWait(100);
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_TRUE(editor->projectName.empty());
}

TEST_F(StageCommandsWindow, TheActionEditorsEditsComeBackOnlyOnOkAndUndoSwapsThem)
{
    ASSERT_NO_FATAL_FAILURE(ProjectWithBall());
    // Without an Action editor built the command is not offered.
    EXPECT_FALSE(MenuEnabled({"&Editor"}, ID_ACTION_DIALOG));
    ActionHandOver* seen = nullptr;
    int marksSeen = -1;
    companions->action = [&](ActionHandOver& h) {
        seen = &h;
        marksSeen = 0;
        for (Node* n = h.actors.head; n->next; n = n->next)
            marksSeen |= reinterpret_cast<Actor*>(n)->flags & 0x0030;
        EXPECT_EQ(h.frameCount, 10);
        EXPECT_NE(frame->CompanionWindow(), nullptr);
        h.frameCount = 20;
        h.looping = 1;
        return 0; // Cancel
    };
    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_ACTION_DIALOG));
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(marksSeen, 0);
    EXPECT_EQ(editor->frameCount, 10); // Cancel takes nothing back
    EXPECT_EQ(frame->CompanionWindow(), nullptr);

    companions->action = [](ActionHandOver& h) {
        h.frameCount = 20;
        h.looping = 1;
        return 1;
    };
    ASSERT_NO_FATAL_FAILURE(Menu({"F&rame"}, ID_FRAME_LAST));
    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_ACTION_DIALOG));
    EXPECT_EQ(editor->frameCount, 20);
    EXPECT_EQ(editor->looping, 1);
    EXPECT_EQ(editor->currentFrame, 10);
    EXPECT_NE(ActorNamed("BALL")->object, nullptr);
    // Undo brings back the frame count and looping; Undo again redoes.
    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_EDIT_UNDO));
    EXPECT_EQ(editor->frameCount, 10);
    EXPECT_EQ(editor->looping, 0);
    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_EDIT_UNDO));
    EXPECT_EQ(editor->frameCount, 20);
    EXPECT_EQ(editor->looping, 1);

    // No memory for the undo copy and No to going on without it: the edits
    // are kept all the same, after saying so.
    companions->action = [](ActionHandOver& h) {
        h.frameCount = 7;
        mem_fail_nth(1);
        return 1;
    };
    messages.clear();
    messages.answer(ANSWER_NO);
    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_ACTION_DIALOG));
    mem_fail_nth(0);
    EXPECT_EQ(editor->frameCount, 7);
    EXPECT_EQ(editor->currentFrame, 7); // the current frame was past the new end
    ASSERT_GE(messages.count(), 2u);
    EXPECT_EQ(messages.messages()[0].text, "Not enough RAM for Undo.  Proceed ?");
    EXPECT_EQ(messages.last_text(), "The Action editor's changes are kept without an undo copy.");
}

TEST_F(StageCommandsWindow, TheViewFromAnActorEndsWhenTheActorGoes)
{
    ASSERT_NO_FATAL_FAILURE(NewProject(5));
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object", "&Add"}, ID_NEW_AXIS));
    Actor* axis = ActorNamed("TRACK");
    ASSERT_NE(axis, nullptr);
    EXPECT_TRUE(axis->flags & ACTOR_AXIS);
    nextFile = SphereFile("BALL", 20.0f);
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_OBJECT_LOAD));
    // A plain object is refused, then the axis is taken.
    messages.clear();
    in_dialog<CActorListDlg>([](CActorListDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Lightsource View");
        EXPECT_TRUE(d->list->findItems("CAMERA", Qt::MatchExactly).isEmpty());
        d->list->setCurrentItem(d->list->findItems("BALL", Qt::MatchExactly).front());
        press(d, QDialogButtonBox::Ok);
        // Refused: the dialog runs again.
        choose_actor("TRACK");
    });
    ASSERT_NO_FATAL_FAILURE(Menu({"&View", "St&age Settings"}, ID_STAGE_LIGHT_VIEW));
    EXPECT_EQ(messages.last_text(), "Must be from \"stage\" light or \"stage\" axis");
    EXPECT_EQ(editor->cameraView, 1);
    EXPECT_EQ(editor->viewFrom, ActorNamed("TRACK"));
    EXPECT_EQ(editor->SecondCameraViewFlag(), 1);
    EXPECT_EQ(editor->QuickRenderProject(), &editor->scene);

    // The axis deleted, the view from it ends.
    Object* object = ActorNamed("TRACK")->object;
    ASSERT_NE(object, nullptr);
    editor->ClearHighlights();
    PickObject(editor, object, true);
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_EDIT_DELETE));
    EXPECT_EQ(ActorNamed("TRACK"), nullptr);
    EXPECT_EQ(editor->viewFrom, nullptr);
    EXPECT_EQ(editor->cameraView, 0);
    EXPECT_EQ(editor->SecondCameraViewFlag(), 0);
    // Undo brings the actor back, not the view from it.
    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_EDIT_UNDO));
    EXPECT_NE(ActorNamed("TRACK"), nullptr);
    EXPECT_EQ(editor->viewFrom, nullptr);
    // The camera itself cannot be deleted.
    editor->ClearHighlights();
    ClearAllPicks(editor);
    PickObject(editor, ActorNamed("CAMERA")->object, true);
    EXPECT_FALSE(MenuEnabled({"&Object"}, ID_EDIT_DELETE));
}

TEST_F(StageCommandsWindow, KeyFramesCloneAndLayersByMenu)
{
    ASSERT_NO_FATAL_FAILURE(ProjectWithBall());
    // A position bar at frame 10.
    ASSERT_NO_FATAL_FAILURE(Menu({"F&rame"}, ID_FRAME_LAST));
    ASSERT_NO_FATAL_FAILURE(PickBall());
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_POSITION_BAR));
    ASSERT_NO_FATAL_FAILURE(Menu({"F&rame"}, ID_FRAME_FIRST));
    ASSERT_NO_FATAL_FAILURE(PickBall());

    // Next Brk on Positioning finds frame 10, and nothing after it.
    PromptScript prompts;
    prompts.answer("1");
    ASSERT_NO_FATAL_FAILURE(Menu({"F&rame"}, ID_FRAME_NEXT_BREAK));
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].prompt, "&Break Type:");
    EXPECT_EQ(prompts.asked()[0].items.size(), 7u);
    EXPECT_EQ(editor->currentFrame, 10);
    EXPECT_EQ(editor->picked_count, 1); // the same actor stays picked
    messages.clear();
    prompts.answer("1");
    ASSERT_NO_FATAL_FAILURE(Menu({"F&rame"}, ID_FRAME_NEXT_BREAK));
    EXPECT_EQ(messages.last_text(), "Not found");
    prompts.answer("1");
    ASSERT_NO_FATAL_FAILURE(Menu({"F&rame"}, ID_FRAME_PREV_BREAK));
    EXPECT_EQ(editor->currentFrame, 1);

    // Clone: a copy with its own object, raised, picked instead.
    const float z = ActorNamed("BALL")->object->frame.origin.z;
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_CLONE));
    Actor* copy = ActorNamed("BALL.1");
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->object, nullptr);
    EXPECT_FLOAT_EQ(copy->object->frame.origin.z, z + 2 * CLONE_RAISE);
    EXPECT_EQ(editor->picked_count, 1);
    EXPECT_TRUE(copy->object->flags & OBJ_PICKED);
    EXPECT_EQ(editor->modified, 1);

    // Remove Layers hides the layer of the chosen actor; Add Layers shows it.
    in_dialog<CActorListDlg>([](CActorListDlg* d) {
        d->list->findItems("BALL.1", Qt::MatchExactly).front()->setSelected(true);
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_NO_FATAL_FAILURE(Menu({"&View", "La&yers"}, ID_LAYERS_REMOVE));
    EXPECT_FALSE(layer_shown(editor->layers, 0));
    EXPECT_EQ(ActorNamed("BALL.1")->object, nullptr);
    EXPECT_EQ(ActorNamed("BALL")->object, nullptr);
    EXPECT_NE(ActorNamed("CAMERA")->object, nullptr);
    EXPECT_EQ(ActorNamed("BALL.1")->flags & ACTOR_CHOSEN, 0);
    in_dialog<CActorListDlg>([](CActorListDlg* d) {
        EXPECT_FALSE(d->list->findItems("BALL*", Qt::MatchExactly).isEmpty());
        d->list->findItems("BALL*", Qt::MatchExactly).front()->setSelected(true);
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_NO_FATAL_FAILURE(Menu({"&View", "La&yers"}, ID_LAYERS_ADD));
    EXPECT_TRUE(layer_shown(editor->layers, 0));
    EXPECT_NE(ActorNamed("BALL")->object, nullptr);
    EXPECT_NE(ActorNamed("BALL.1")->object, nullptr);
}

TEST_F(StageCommandsWindow, LightsAndPathsJoinTheProject)
{
    ASSERT_NO_FATAL_FAILURE(NewProject(10));
    // A light whose dialog moves its bar away from the frame has no object
    // here.
    companions->light = [](Bar* bar) {
        bar->start = 5;
        bar->end = 10;
        return 1;
    };
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object", "&Add"}, ID_NEW_LIGHT));
    Actor* light = ActorNamed("LIGHTSOURCE");
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->flags & ACTOR_LIGHT);
    EXPECT_EQ(light->object, nullptr);
    // One that stays is a rectangular parallel light that casts shadows.
    companions->light = [](Bar* bar) {
        bar->type = uint16_t(BAR_LIGHT | 0x0200 | 0x0800 | 0x1000);
        return 1;
    };
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object", "&Add"}, ID_NEW_LIGHT));
    Actor* second = ActorNamed("LIGHTSOURCE.1");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->object, nullptr);
    EXPECT_EQ(second->object->type, 0x0700);
    EXPECT_EQ(second->object->lamp, 0x8a);

    // A path whose file cannot be written does not join the project.
    messages.clear();
    nextFile = dir / "no-such-folder/path.qob";
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object", "&Add"}, ID_NEW_OPEN_PATH));
    EXPECT_EQ(messages.messages().front().text, "You must specify a filename for the path object");
    EXPECT_EQ(ActorNamed("PATH"), nullptr);
    // One that is written does, named after its file.
    const std::string pathFile = dir / "path.qob";
    nextFile = pathFile;
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object", "&Add"}, ID_NEW_CLOSED_PATH));
    Actor* path = ActorNamed("PATH");
    ASSERT_NE(path, nullptr);
    ASSERT_NE(path->object, nullptr);
    EXPECT_TRUE(std::filesystem::exists(pathFile));
    EXPECT_STREQ(reinterpret_cast<Bar*>(path->bars[BARS_KIND].head)->name, pathFile.c_str());
}

// View/Stage Settings/Light Lines: off, a light shows only its circle in the
// panes and the item loses its check mark; on again, its square of rays
// comes back.
TEST_F(StageCommandsWindow, LightLinesShowAndHideTheLightsRays)
{
    ASSERT_NO_FATAL_FAILURE(NewProject(10));
    companions->light = [](Bar* bar) {
        bar->type = uint16_t(BAR_LIGHT | 0x0200 | 0x0800 | 0x1000);
        return 1;
    };
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object", "&Add"}, ID_NEW_LIGHT));
    Actor* light = ActorNamed("LIGHTSOURCE");
    ASSERT_NE(light, nullptr);
    ASSERT_NE(light->object, nullptr);
    ASSERT_EQ(light->object->type & 0x0f00, 0x0700);
    ASSERT_NO_FATAL_FAILURE(Settle());
    // The glyph pixels of the light in the three flat panes.
    auto glyphs = [this] {
        int n = 0;
        for (int kind : {PANE_FRONT, PANE_RIGHT, PANE_TOP})
            n += count_pixels(frame->QuadPane(kind)->canvas(), PLANE_GLYPHS);
        return n;
    };
    auto checked = [this] {
        QAction* item = menu_item(frame, {"&View", "St&age Settings"}, ID_STAGE_LIGHT_LINES);
        return item && item->isChecked();
    };
    ASSERT_TRUE(checked());
    const int shown = glyphs();
    ASSERT_NO_FATAL_FAILURE(Menu({"&View", "St&age Settings"}, ID_STAGE_LIGHT_LINES));
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_FALSE(checked());
    const int hidden = glyphs();
    EXPECT_LT(hidden, shown);
    EXPECT_GT(hidden, 0) << "the circle stays";
    ASSERT_NO_FATAL_FAILURE(Menu({"&View", "St&age Settings"}, ID_STAGE_LIGHT_LINES));
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_TRUE(checked());
    EXPECT_EQ(glyphs(), shown);
}

TEST_F(StageCommandsWindow, UnsavedPathEditsAreNotDroppedWithoutAnAnswer)
{
    ASSERT_NO_FATAL_FAILURE(NewProject(5));
    nextFile = dir / "path.qob";
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object", "&Add"}, ID_NEW_OPEN_PATH));
    Object* path = ActorNamed("PATH")->object;
    ASSERT_NE(path, nullptr);
    ClearAllPicks(editor);
    PickObject(editor, path, true);
    ASSERT_NO_FATAL_FAILURE(Menu({"&Mode"}, ID_EDIT_PATH));
    ASSERT_EQ(editor->pick_mode, PICK_EDIT_PATH);
    ASSERT_NO_FATAL_FAILURE(Menu({"&Pick"}, ID_PICK_ALL));
    ASSERT_GT(editor->path.picked_knot_count, 0);
    ASSERT_NO_FATAL_FAILURE(Menu({"Pat&h"}, ID_PATH_SPLIT_SEGMENT));
    ASSERT_EQ(editor->pathChanged, 1);

    // Yes to saving, then the file dialog cancelled: still editing the path.
    messages.clear();
    messages.answer(ANSWER_YES);
    ASSERT_NO_FATAL_FAILURE(Menu({"&Mode"}, ID_PICK_GROUPS));
    EXPECT_EQ(messages.last_text(), "Do you want to save the path changes now ?");
    EXPECT_EQ(editor->pick_mode, PICK_EDIT_PATH);
    EXPECT_EQ(editor->pathChanged, 1);
    // Leaving the editor asks too, and the same answers keep it.
    messages.answer(ANSWER_YES);
    EXPECT_EQ(editor->CanClose(), 0);
    // Saved, path editing ends.
    nextFile = dir / "edited.qob";
    messages.answer(ANSWER_YES);
    ASSERT_NO_FATAL_FAILURE(Menu({"&Mode"}, ID_PICK_GROUPS));
    EXPECT_EQ(editor->pick_mode, PICK_GROUPS);
    EXPECT_TRUE(std::filesystem::exists(dir / "edited.qob"));
}

TEST_F(StageCommandsWindow, TheCameraViewLooksThroughTheCameraAndOutlivesTheEditor)
{
    ASSERT_NO_FATAL_FAILURE(NewProject(5));
    const AxisFrame before = frame->ViewSetup().camera;
    ASSERT_NO_FATAL_FAILURE(Menu({"&View", "St&age Settings"}, ID_STAGE_CAMERA_VIEW));
    ASSERT_EQ(editor->cameraView, 1);
    const Object* camera = ActorNamed("CAMERA")->object;
    ASSERT_NE(camera, nullptr);
    const AxisFrame& eye = frame->ViewSetup().camera;
    EXPECT_FLOAT_EQ(eye.origin.x, camera->frame.origin.x);
    EXPECT_FLOAT_EQ(eye.origin.y, camera->frame.origin.y);
    EXPECT_FLOAT_EQ(eye.axes.Y.z, camera->frame.axes.Y.z);
    EXPECT_DOUBLE_EQ(frame->ViewSetup().viewDistance, camera->size.y);
    // Through the project's own camera QuickRender keeps it where it is.
    EXPECT_EQ(editor->SecondCameraViewFlag(), 0);
    EXPECT_EQ(editor->InCameraView(), 1);
    EXPECT_FALSE(MenuEnabled({"&View", "&Perspective"}, ID_PERSP_RESET));

    // The next Stage editor starts in the camera view too.
    messages.answer(ANSWER_NO);
    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_DETAIL_EDITOR));
    EXPECT_EQ(app->prefs.camera_view, 1);
    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_STAGE_EDITOR));
    editor = dynamic_cast<CStageEditor*>(app->CurrentEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->cameraView, 1);
    // Switched off, the view it replaced comes back.
    ASSERT_NO_FATAL_FAILURE(Menu({"&View", "St&age Settings"}, ID_STAGE_CAMERA_VIEW));
    EXPECT_EQ(editor->cameraView, 0);
    EXPECT_FLOAT_EQ(frame->ViewSetup().camera.origin.y, before.origin.y);
}

TEST_F(StageCommandsWindow, AnObjectFileWithoutAnObjectAddsNoActor)
{
    ASSERT_NO_FATAL_FAILURE(NewProject(5));
    const std::string empty = dir.write_file("empty.qob", std::string("FORM\0\0\0\4TDDD", 12));
    int before = 0;
    for (Node* n = editor->actors.head; n->next; n = n->next)
        ++before;
    messages.clear();
    nextFile = empty;
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_OBJECT_LOAD));
    int after = 0;
    for (Node* n = editor->actors.head; n->next; n = n->next)
        ++after;
    EXPECT_EQ(after, before);
    EXPECT_GE(messages.count(), 1u);
    EXPECT_EQ(editor->undo.available, 0); // nothing was changed
}
