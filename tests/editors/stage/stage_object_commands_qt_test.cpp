// The Stage editor's object commands in the real main window: Rename with a
// taken name, Camera Retrack onto a chosen actor, Reset Relative between two
// picked actors, Quick Stage, a project render asked for without output
// files, Delete of a part and of a whole actor, Snapshot, and Find.
#include "animation/track_math.h"
#include "app/dialogs/state_dialogs.h"
#include "app/shell/render_output_queue.h"
#include "core/kernel/strings.h"
#include "core/model/object_attachments.h"
#include "core/model/state.h"
#include "editors/common/dialogs/frame_number_dlg.h"
#include "editors/common/pick_ops.h"
#include "editors/common/transform_tool.h"
#include "editors/stage/dialogs/actor_list_dlg.h"
#include "render/ui/attrib_maps.h"
#include "render/ui/attrib_maps_page.h"
#include "render/ui/attrib_sheet.h"
#include "render/ui/render_sheet.h"
#include "tests/editors/stage/stage_window_fixture.h"
#include "tests/support/attrib_maps_play.h"
#include "tests/support/edit_axes_play.h"
#include "tests/support/prompt_script.h"

#include <QListWidget>
#include <QTimer>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The actor's position bar at frame 1, as New and Load make it.
Bar* first_position_bar(Actor* actor)
{
    return list_is_empty(&actor->bars[BARS_POSITION])
               ? nullptr
               : reinterpret_cast<Bar*>(actor->bars[BARS_POSITION].head);
}

} // namespace

class StageObjectCommands : public StageWindowTest {
protected:
    // A project of 10 frames with the sphere BALL at the origin, carrying a
    // brush, picked alone.
    void PickedBallWithBrush()
    {
        ASSERT_NO_FATAL_FAILURE(NewProject(10));
        Object* source = new_named_object("BALL");
        source->type = SHAPE_SPHERE;
        source->size = Vector{20, 20, 20};
        list_add_tail(&source->maps, &new_wood_brush("wood.png")->node);
        nextFile = dir / "ball.qob";
        ASSERT_EQ(save_object_file(nextFile.c_str(), source, nullptr, 0), 1);
        free_object(source, nullptr);
        ASSERT_NO_FATAL_FAILURE(LoadObject());
        ASSERT_NO_FATAL_FAILURE(Settle());
        ASSERT_NO_FATAL_FAILURE(Pick("BALL"));
    }
    // A project of 10 frames with the spheres BALL at the origin and MOON
    // at `moonAt`, both from frame 1.
    void TwoSpheres(const Vector& moonAt)
    {
        ASSERT_NO_FATAL_FAILURE(NewProject(10));
        for (const char* name : {"BALL", "MOON"}) {
            nextFile = SphereFile(name, 20.0f);
            ASSERT_NO_FATAL_FAILURE(LoadObject());
            ASSERT_NE(ActorNamed(name), nullptr) << name;
        }
        bar_set_vector(first_position_bar(ActorNamed("MOON")), 0, &moonAt);
        editor->GotoFrame(1);
        ASSERT_NE(ActorNamed("MOON")->object, nullptr);
        ASSERT_NO_FATAL_FAILURE(Settle());
    }
    void Pick(const char* name)
    {
        Object* object = ActorNamed(name)->object;
        ASSERT_NE(object, nullptr) << name;
        PickObject(editor, object, false);
    }
};

TEST_F(StageObjectCommands, RenameAsksAgainForATakenNameAndNamesActorAndObject)
{
    ASSERT_NO_FATAL_FAILURE(TwoSpheres(Vector{60, 0, 0}));
    ASSERT_NO_FATAL_FAILURE(Pick("BALL"));
    PromptScript prompts;
    messages.clear();
    // A taken name is told and asked again; the same name then ends it.
    prompts.answer("MOON");
    prompts.answer("BALL");
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_RENAME));
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[0].prompt, "New Actor Name");
    EXPECT_EQ(prompts.asked()[0].start, "BALL");
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), "That name is already used");
    ASSERT_NE(ActorNamed("BALL"), nullptr);
    ASSERT_NE(ActorNamed("MOON"), nullptr);
    // Cancel changes nothing either.
    prompts.cancel();
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_RENAME));
    ASSERT_NE(ActorNamed("BALL"), nullptr);
    // A free name goes into the actor and its object.
    prompts.answer("PLANET");
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_RENAME));
    EXPECT_EQ(ActorNamed("BALL"), nullptr);
    Actor* planet = ActorNamed("PLANET");
    ASSERT_NE(planet, nullptr);
    ASSERT_NE(planet->object, nullptr);
    EXPECT_STREQ(planet->object->name, "PLANET");
    // The camera cannot be renamed.
    ClearAllPicks(editor);
    ASSERT_NO_FATAL_FAILURE(Pick("CAMERA"));
    EXPECT_FALSE(MenuEnabled({"&Object"}, ID_RENAME));
}

TEST_F(StageObjectCommands, LoadRefusesAnActorNameInUseOrReserved)
{
    ASSERT_NO_FATAL_FAILURE(NewProject(10));
    nextFile = SphereFile("BALL", 20.0f);
    ASSERT_NO_FATAL_FAILURE(LoadObject());
    ASSERT_NE(ActorNamed("BALL"), nullptr);
    nextFile = SphereFile("MOON", 20.0f);
    messages.clear();
    std::vector<std::string> refused;
    in_dialog<CActorInfoDlg>([&](CActorInfoDlg* d) {
        for (const char* name : {"BALL", "CAMERA", "GLOBALS"}) {
            type(d->nameEdit, name);
            press(d, QDialogButtonBox::Ok);
            refused.push_back(messages.count() ? messages.last_text() : "");
            messages.clear();
        }
        in_dialog<CObjFileInfoDlg>([](CObjFileInfoDlg* o) { press(o, QDialogButtonBox::Ok); });
        type(d->nameEdit, "PLANET");
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_OBJECT_LOAD));
    const std::vector<std::string> expected(3, "That name is already used");
    EXPECT_EQ(refused, expected);
    ASSERT_NE(ActorNamed("PLANET"), nullptr);
    ASSERT_NE(ActorNamed("BALL"), nullptr);
    EXPECT_EQ(ActorNamed("MOON"), nullptr);
}

TEST_F(StageObjectCommands, LoadListsTheObjectsStatesOnBrowse)
{
    ASSERT_NO_FATAL_FAILURE(NewProject(10));
    Object* door = new_named_object("DOOR");
    door->type = SHAPE_SPHERE;
    door->size = Vector{20, 20, 20};
    for (const char* name : {"OPEN", "SHUT"})
        list_add_tail(&door->states, &new_state(name, 0)->node);
    nextFile = dir / "DOOR.qob";
    ASSERT_EQ(save_object_file(nextFile.c_str(), door, nullptr, 0), 1);
    free_object(door, nullptr);
    QStringList listed;
    in_dialog<CActorInfoDlg>([&](CActorInfoDlg* d) {
        in_dialog<CObjFileInfoDlg>([&](CObjFileInfoDlg* o) {
            in_dialog<CSelectStateDlg>([&](CSelectStateDlg* s) {
                for (int i = 0; i < s->list->count(); ++i)
                    listed << s->list->item(i)->text();
                s->list->setCurrentRow(1);
                press(s, QDialogButtonBox::Ok);
            });
            o->browseStateButton->click();
            press(o, QDialogButtonBox::Ok);
        });
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_OBJECT_LOAD));
    EXPECT_EQ(listed, QStringList({"OPEN", "SHUT"}));
    Actor* actor = ActorNamed("DOOR");
    ASSERT_NE(actor, nullptr);
    const Bar* kind = reinterpret_cast<const Bar*>(actor->bars[BARS_KIND].head);
    // An object-file bar keeps its state's name at data byte 20.
    ASSERT_GE(bar_data_size(kind), 20u + NAME_SIZE);
    EXPECT_STREQ(reinterpret_cast<const char*>(bar_data(kind)) + 20, "SHUT");
}

TEST_F(StageObjectCommands, CameraRetrackAimsTheCameraAtTheChosenActor)
{
    ASSERT_NO_FATAL_FAILURE(TwoSpheres(Vector{0, 0, 200}));
    Actor* camera = ActorNamed("CAMERA");
    ASSERT_NE(camera->object, nullptr);
    editor->modified = 0;
    // Choosing the camera itself is refused with its message.
    in_dialog<CActorListDlg>([](CActorListDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Track Object");
        const auto found = d->list->findItems("CAMERA", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        d->list->setCurrentItem(found.front());
        press(d, QDialogButtonBox::Ok);
    });
    messages.clear();
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_CAMERA_RETRACK));
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), "Can't track to same object");
    EXPECT_EQ(editor->modified, 0);

    // MOON, high above the origin: the camera's view axis turns to it and
    // its alignment bar takes the new angles.
    in_dialog<CActorListDlg>([](CActorListDlg* d) {
        const auto found = d->list->findItems("MOON", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        d->list->setCurrentItem(found.front());
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_CAMERA_RETRACK));
    const Object* eye = camera->object;
    Vector toMoon{0 - eye->frame.origin.x, 0 - eye->frame.origin.y, 200 - eye->frame.origin.z};
    vnormalize(&toMoon);
    const Vector y = eye->frame.axes.Y;
    EXPECT_NEAR(y.x * toMoon.x + y.y * toMoon.y + y.z * toMoon.z, 1.0, 1e-4);
    EXPECT_EQ(editor->modified, 1);
    // The recorded angles give the same axes at the next build of the frame.
    editor->GotoFrame(1);
    const Vector rebuilt = camera->object->frame.axes.Y;
    EXPECT_NEAR(rebuilt.x * toMoon.x + rebuilt.y * toMoon.y + rebuilt.z * toMoon.z, 1.0, 1e-4);
}

TEST_F(StageObjectCommands, ResetPositionKeepsTheOffsetFromTheReference)
{
    ASSERT_NO_FATAL_FAILURE(TwoSpheres(Vector{60, 0, 0}));
    // BALL is moved on the stage without recording; MOON, placed relative
    // to BALL as it was at frame 1, follows it. The bars stay as they were.
    Object* ball = ActorNamed("BALL")->object;
    ball->frame.origin = Vector{100, 0, 30};
    ASSERT_NO_FATAL_FAILURE(Pick("BALL"));
    EXPECT_FALSE(MenuEnabled({"&Object", "Reset R&elative"}, ID_RESET_POSITION));
    ASSERT_NO_FATAL_FAILURE(Pick("MOON"));
    in_dialog<CFrameNumberDlg>([](CFrameNumberDlg* d) {
        EXPECT_EQ(d->value, 1);
        EXPECT_EQ(d->maximum, 10);
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object", "Reset R&elative"}, ID_RESET_POSITION));
    const Vector moon = ActorNamed("MOON")->object->frame.origin;
    EXPECT_NEAR(moon.x, 160.0, 1e-3);
    EXPECT_NEAR(moon.y, 0.0, 1e-3);
    EXPECT_NEAR(moon.z, 30.0, 1e-3);
    const Vector stored = bar_vector(first_position_bar(ActorNamed("MOON")), 0);
    EXPECT_NEAR(stored.x, 60.0, 1e-3);
    // Cancel in the Frame Number dialog changes nothing.
    in_dialog<CFrameNumberDlg>([](CFrameNumberDlg* d) { press(d, QDialogButtonBox::Cancel); });
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object", "Reset R&elative"}, ID_RESET_ALIGNMENT));
    EXPECT_NEAR(ActorNamed("MOON")->object->frame.origin.x, 160.0, 1e-3);
}

// Object/Attributes, Maps page, Edit Axes: the sheet goes, the transform
// tool runs in the panes on a temporary axis object standing for the brush's
// axes (in their own coordinates, without deformations), and the Interactive
// toolbar offers Cancel and Finish as during any Move. A click on Cancel
// ends the tool with the axes as they were, on Finish with the brush taking
// the moved axes; either way the sheet comes back.
TEST_F(StageObjectCommands, EditAxesMovesABrushsAxesWithTheTransformTool)
{
    ASSERT_NO_FATAL_FAILURE(PickedBallWithBrush());
    Object* ball = ActorNamed("BALL")->object;
    ASSERT_NE(map_at(&ball->maps, 0), nullptr);

    // The overlay pixels of the front pane along world X from 23 to 30
    // units: past the ball and its axis, before the corners of the axes'
    // box, where the X axis of the axes (32 units long) runs.
    auto overlayOnXAxis = [this] {
        const QPoint from = FrontPixel(Vector{23, 0, 0}), to = FrontPixel(Vector{30, 0, 0});
        const CDisplayBuffer& b = front->canvas().buffer;
        int n = 0;
        for (int y = from.y() - 1; y <= from.y() + 1; ++y)
            for (int x = from.x(); x <= to.x(); ++x)
                n += (b.pixels[y * b.Stride() + x] & PLANE_OVERLAY) != 0;
        return n;
    };
    struct Round {
        unsigned button;
        double originX; // of the brush axes afterwards
    };
    for (const Round round :
         {Round{ID_INTERACTIVE_CANCEL, 0.0}, Round{ID_INTERACTIVE_FINISH, 40.0}}) {
        SCOPED_TRACE(round.button);
        EditAxesPlay play;
        play.editor = editor;
        play.context = front;
        play.useTool = [&] {
            EXPECT_GT(overlayOnXAxis(), 0) << "the axes are shown";
            EXPECT_EQ(editor->picked_count, 1);
            EXPECT_STREQ(pick_node_object(editor->picked_objects.head)->name, "AXES");
            EXPECT_EQ(editor->transformTool->State().local, 1);
            EXPECT_EQ(editor->transformTool->State().noDeformations, 1);
            DragTool(FrontPixel(Vector{0, 0, 0}), FrontPixel(Vector{40, 0, 0}));
            end_tool_by_toolbar(frame, editor, round.button);
        };
        play_edit_axes(play);
        ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_ATTRIBUTES));
        EXPECT_TRUE(play.toolRan);
        EXPECT_EQ(play.sheets, 2);
        ASSERT_NE(map_at(&ball->maps, 0), nullptr);
        EXPECT_NEAR(map_at(&ball->maps, 0)->axes.frame.origin.x, round.originX, 2.0);
        EXPECT_NEAR(map_at(&ball->maps, 0)->axes.frame.origin.z, 0.0, 1e-3);
        // The temporary object is gone and the ball is picked again.
        EXPECT_EQ(editor->picked_count, 1);
        EXPECT_EQ(pick_node_object(editor->picked_objects.head), ball);
        for (Node* n = editor->objectList.head; n->next; n = n->next)
            EXPECT_STRNE(node_object(n)->name, "AXES");
    }
}

// While Edit Axes runs the tool, the Interactive toolbar shows it running,
// and it shows the tool ended as soon as the sheet comes back, not only once
// the sheet is closed.
TEST_F(StageObjectCommands, EditAxesToolbarShowsTheToolEndedWhenTheSheetComesBack)
{
    ASSERT_NO_FATAL_FAILURE(PickedBallWithBrush());
    ASSERT_NO_FATAL_FAILURE(expect_toolbar_follows_edit_axes(
        frame, editor, front,
        [this] {
            DragTool(FrontPixel(Vector{0, 0, 0}), FrontPixel(Vector{30, 0, 0}));
        },
        [this] { Menu({"&Object"}, ID_ATTRIBUTES); }));
}

TEST_F(StageObjectCommands, QuickStageShowsSpheresAsBoxesUntilTurnedOff)
{
    ASSERT_NO_FATAL_FAILURE(TwoSpheres(Vector{60, 0, 0}));
    ASSERT_NO_FATAL_FAILURE(Menu({"&View", "St&age Settings"}, ID_STAGE_QUICK));
    EXPECT_TRUE(ActorNamed("BALL")->object->flags & OBJ_FIXED_BOX);
    EXPECT_FALSE(ActorNamed("CAMERA")->object->flags & OBJ_FIXED_BOX);
    // Off: the frame is built again in full, with the same picks.
    ASSERT_NO_FATAL_FAILURE(Pick("MOON"));
    ASSERT_NO_FATAL_FAILURE(Menu({"&View", "St&age Settings"}, ID_STAGE_QUICK));
    EXPECT_FALSE(ActorNamed("BALL")->object->flags & OBJ_FIXED_BOX);
    EXPECT_TRUE(ActorNamed("MOON")->object->flags & OBJ_PICKED);
    EXPECT_EQ(editor->picked_count, 1);
}

TEST_F(StageObjectCommands, ARenderWithoutOutputFilesIsAskedAbout)
{
    ASSERT_NO_FATAL_FAILURE(TwoSpheres(Vector{60, 0, 0}));
    RenderSheetValues& values = app->renderSheetValues;
    values.valid = true;
    values.ranges = {FrameRange{1, 2, 1}};
    values.general.width = 32;
    values.general.height = 24;
    values.general.modeIndex = 1;
    values.saveImages = 0;
    values.makeAvi = 0;
    const char* question = "You didn't specify any output file(s)\nIs that what you really want ?";
    // Cancel ends the command.
    messages.clear();
    messages.answer(ANSWER_CANCEL);
    in_window<CRenderSheet>([](CRenderSheet* sheet) { sheet->accept(); });
    ASSERT_NO_FATAL_FAILURE(Menu({"Pro&ject"}, ID_PROJECT_RENDER));
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), question);
    EXPECT_EQ(app->renderOutputs.Count(), 0);
    // No runs the sheet again; Yes then renders to the picture viewer only.
    messages.clear();
    messages.answer(ANSWER_NO);
    messages.answer(ANSWER_YES);
    in_window<CRenderSheet>([](CRenderSheet* sheet) {
        in_window<CRenderSheet>([](CRenderSheet* again) { again->accept(); });
        sheet->accept();
    });
    ASSERT_NO_FATAL_FAILURE(Menu({"Pro&ject"}, ID_PROJECT_RENDER));
    ASSERT_GE(messages.count(), 2u);
    EXPECT_EQ(messages.messages()[0].text, question);
    EXPECT_EQ(messages.messages()[1].text, question);
    ASSERT_TRUE(QTest::qWaitFor([this] { return app->renderOutputs.Count() == 0; }, 60000));
    // The scene has no lights: each frame's render says so, whenever its
    // start comes round (during the command or after it).
    for (std::size_t i = 2; i < messages.count(); ++i)
        EXPECT_EQ(messages.messages()[i].text, "No lights.  Cancel ?");
}

TEST_F(StageObjectCommands, DeletingAPartKeepsItsActorAndThePartReturnsWithTheNextFrame)
{
    ASSERT_NO_FATAL_FAILURE(NewProject(10));
    // An object file of a sphere with a smaller sphere as its part.
    Object* robot = new_sphere_with_part("ROBOT", 30, "ARM", 10, 50);
    nextFile = dir / "robot.qob";
    ASSERT_EQ(save_object_file(nextFile.c_str(), robot, nullptr, 0), 1);
    free_object(robot, nullptr);
    ASSERT_NO_FATAL_FAILURE(LoadObject());
    Actor* actor = ActorNamed("ROBOT");
    ASSERT_NE(actor, nullptr);
    ASSERT_NE(actor->object, nullptr);
    ASSERT_FALSE(list_is_empty(&actor->object->children));

    // The part goes from this frame only.
    PickObject(editor, node_object(actor->object->children.head), false);
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_EDIT_DELETE));
    ASSERT_EQ(ActorNamed("ROBOT"), actor);
    ASSERT_NE(actor->object, nullptr);
    EXPECT_TRUE(list_is_empty(&actor->object->children));
    editor->GotoFrame(2);
    ASSERT_NE(actor->object, nullptr);
    EXPECT_FALSE(list_is_empty(&actor->object->children));

    // The whole object takes its actor with it; Undo brings both back.
    ASSERT_NO_FATAL_FAILURE(Pick("ROBOT"));
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_EDIT_DELETE));
    EXPECT_EQ(ActorNamed("ROBOT"), nullptr);
    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_EDIT_UNDO));
    ASSERT_NE(ActorNamed("ROBOT"), nullptr);
    EXPECT_NE(ActorNamed("ROBOT")->object, nullptr);
    // The camera cannot be deleted.
    ASSERT_NO_FATAL_FAILURE(Pick("CAMERA"));
    EXPECT_FALSE(MenuEnabled({"&Object"}, ID_EDIT_DELETE));
}

TEST_F(StageObjectCommands, SnapshotSavesThePickedObjectAsItStandsInTheFrame)
{
    ASSERT_NO_FATAL_FAILURE(TwoSpheres(Vector{60, 0, 0}));
    ASSERT_NO_FATAL_FAILURE(Pick("MOON"));
    const std::string file = dir / "snapshot.qob";
    nextFile = file;
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_SNAPSHOT));
    List read;
    list_new(&read);
    ASSERT_EQ(load_object_file(file.c_str(), &read, nullptr, 0), 1);
    ASSERT_FALSE(list_is_empty(&read));
    const Object* saved = node_object(read.head);
    EXPECT_STREQ(saved->name, "MOON");
    EXPECT_NEAR(saved->frame.origin.x, 60.0, 1e-3);
    free_object_list(&read, nullptr);
    // The camera has no snapshot.
    ClearAllPicks(editor);
    ASSERT_NO_FATAL_FAILURE(Pick("CAMERA"));
    EXPECT_FALSE(MenuEnabled({"&Object"}, ID_SNAPSHOT));
}

TEST_F(StageObjectCommands, FindHighlightsTheChosenActorAndOffersToCentreOnIt)
{
    ASSERT_NO_FATAL_FAILURE(TwoSpheres(Vector{100000, 0, 0}));
    Object* moon = ActorNamed("MOON")->object;
    // Cancel finds nothing.
    in_dialog<CActorListDlg>([](CActorListDlg* d) { press(d, QDialogButtonBox::Cancel); });
    ASSERT_NO_FATAL_FAILURE(Menu({"&Pick"}, ID_PICK_FIND));
    EXPECT_FALSE(moon->flags & OBJ_HIGHLIGHTED);
    // MOON lies far outside the views: the question comes, Yes centres them.
    in_dialog<CActorListDlg>([](CActorListDlg* d) {
        const auto found = d->list->findItems("MOON", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        d->list->setCurrentItem(found.front());
        press(d, QDialogButtonBox::Ok);
    });
    messages.clear();
    messages.answer(ANSWER_YES);
    ASSERT_NO_FATAL_FAILURE(Menu({"&Pick"}, ID_PICK_FIND));
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), "Center views on object \"MOON\" ?");
    EXPECT_EQ(editor->picks.highlighted, moon);
    EXPECT_TRUE(moon->flags & OBJ_HIGHLIGHTED);
    EXPECT_FALSE(editor->IsPointOutsideViews(moon->frame.origin));
}
