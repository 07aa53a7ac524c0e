// The Stage editor hands its project to the Action editor in the real main
// window: a bar's end dragged on the timeline comes back into the project
// on OK, and Cancel leaves the project as it was; an effect module that asks
// for a subgroup gets the Subgroup List; a globals bar added over a global
// effect leaves the effect in the project; the window comes back maximised.
#include "core/model/object_attachments.h"
#include "editors/common/dialogs/subgroup_list_dlg.h"
#include "editors/stage/action/dialogs/globals_sheet.h"
#include "editors/stage/action/dialogs/track_bar_dlgs.h"
#include "editors/stage/action/window/action_wnd.h"
#include "render/modules/fx_host.h"
#include "tests/editors/stage/stage_window_fixture.h"
#include "tests/editors/stage_action/action_window_play.h"

#include <QListWidget>
#include <QScreen>

#include <vector>

namespace {

Bar* globals_bar_of(CStageEditor* editor)
{
    Actor* globals = find_actor(GLOBALS_ACTOR_NAME, &editor->actors);
    return globals && globals->bars[0].head->next ? reinterpret_cast<Bar*>(globals->bars[0].head)
                                                  : nullptr;
}

// Makes room for every row of the window and returns the row of the actor.
int row_of(CActionWnd* w, const char* name)
{
    w->resize(1000, 700);
    QApplication::processEvents();
    int row = 0;
    for (Node* n = w->EditList()->head; n->next; n = n->next, ++row)
        if (std::strcmp(reinterpret_cast<Actor*>(n)->name, name) == 0)
            break;
    return row;
}

} // namespace

class StageActionHandOver : public StageWindowTest {};

TEST_F(StageActionHandOver, ABarDraggedInTheActionEditorComesBackOnlyOnOk)
{
    ASSERT_NO_FATAL_FAILURE(NewProject(30));
    Bar* bar = globals_bar_of(editor);
    ASSERT_NE(bar, nullptr);
    bar->end = 10;
    struct Step {
        unsigned close;
        int end;
    } const steps[] = {{IDCANCEL, 10}, {IDOK, 20}};
    for (const Step& step : steps) {
        bool shown = false;
        in_dialog<CActionWnd>([&](CActionWnd* w) {
            shown = true;
            EXPECT_EQ(w->frameCount(), 30);
            drag(w, cell_point(w, 1, 0, 10), cell_point(w, 1, 0, 20));
            w->SendCommand(int(step.close));
        });
        ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_ACTION_DIALOG));
        ASSERT_NO_FATAL_FAILURE(Settle());
        EXPECT_TRUE(shown);
        bar = globals_bar_of(editor);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->end, step.end) << step.close;
    }
    EXPECT_TRUE(editor->modified);
}

TEST_F(StageActionHandOver, APositionChangedInItsDialogReachesTheProjectOnOk)
{
    ASSERT_NO_FATAL_FAILURE(NewProject(30));
    in_dialog<CActionWnd>([](CActionWnd* w) {
        // The camera's position bar at frame 1: selected, then its dialog.
        const QPoint at = cell_point(w, 0, 1, 1);
        // A one-frame bar is all ends: the press starts a drag that the
        // release, sent once the drag runs, ends without a change.
        QTimer::singleShot(0, w, [w, at] {
            send_mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        });
        send_mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        in_dialog<CPositionInfoDlg>([](CPositionInfoDlg* d) {
            type(d->valueEdits[0], "123");
            press(d, QDialogButtonBox::Ok);
        });
        send_mouse(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        w->SendCommand(int(IDOK));
    });
    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_ACTION_DIALOG));
    ASSERT_NO_FATAL_FAILURE(Settle());
    Actor* camera = ActorNamed(CAMERA_ACTOR_NAME);
    ASSERT_NE(camera, nullptr);
    ASSERT_FALSE(list_is_empty(&camera->bars[BARS_POSITION]));
    EXPECT_EQ(bar_vector(reinterpret_cast<Bar*>(camera->bars[BARS_POSITION].head), 0).x, 123.0f);
    ASSERT_NE(camera->object, nullptr);
    EXPECT_EQ(camera->object->frame.origin.x, 123.0f); // the frame shown follows
}

TEST_F(StageActionHandOver, APositionBarDraggedLongerMovesTheActorInQuickRender)
{
    // A sphere moved at frame 10 and recorded: its position bar runs 2 to 10.
    ASSERT_NO_FATAL_FAILURE(NewProject(30));
    nextFile = SphereFile("BALL", 40.0f);
    ASSERT_NO_FATAL_FAILURE(LoadObject());
    ASSERT_NO_FATAL_FAILURE(GotoFrame(10));
    ASSERT_NO_FATAL_FAILURE(Settle());
    Actor* ball = ActorNamed("BALL");
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(ball->object, nullptr);
    ClickAt(ball->object->frame.origin);
    ASSERT_EQ(editor->picked_count, 1);
    ASSERT_EQ(editor->StartTransformTool('M', 0), 1);
    const QPoint start = FrontPixel(ball->object->frame.origin);
    DragTool(start, start + QPoint(120, 0));
    EXPECT_EQ(editor->OnKeyDown(13, 1, 0), 1);
    const float moved = ball->object->frame.origin.x;
    ASSERT_GT(moved, 50.0f);
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_POSITION_BAR));
    Bar* last = reinterpret_cast<Bar*>(ball->bars[BARS_POSITION].tailpred);
    ASSERT_EQ(last->start, 2);
    ASSERT_EQ(last->end, 10);

    in_dialog<CActionWnd>([](CActionWnd* w) {
        const int row = row_of(w, "BALL");
        drag(w, cell_point(w, row, BARS_POSITION, 10), cell_point(w, row, BARS_POSITION, 20));
        w->SendCommand(int(IDOK));
    });
    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_ACTION_DIALOG));
    ASSERT_NO_FATAL_FAILURE(Settle());
    ball = ActorNamed("BALL");
    ASSERT_NE(ball, nullptr);
    last = reinterpret_cast<Bar*>(ball->bars[BARS_POSITION].tailpred);
    ASSERT_EQ(last->end, 20);

    // At frame 15 the sphere is still on its way, no longer at its end place.
    ASSERT_NO_FATAL_FAILURE(GotoFrame(1));
    const double atStart = QuickRenderCentre();
    ASSERT_NO_FATAL_FAILURE(GotoFrame(20));
    const double atEnd = QuickRenderCentre();
    ASSERT_NO_FATAL_FAILURE(GotoFrame(15));
    const float fraction = ActorNamed("BALL")->object->frame.origin.x / moved;
    EXPECT_GT(fraction, 0.4f);
    EXPECT_LT(fraction, 0.95f);
    const double atFifteen = QuickRenderCentre();
    ASSERT_GT(atEnd - atStart, 10.0);
    const double shown = (atFifteen - atStart) / (atEnd - atStart);
    EXPECT_NEAR(shown, fraction, 0.15);
    EXPECT_LT(shown, 0.95);
}

TEST_F(StageActionHandOver, AnEffectModuleAsksForASubgroupInTheSubgroupList)
{
    ASSERT_NO_FATAL_FAILURE(NewProject(30));
    Object* cart = new_named_object("CART");
    cart->type = SHAPE_SPHERE;
    cart->size = Vector{20, 20, 20};
    for (const char* name : {"BODY", "WHEEL"})
        list_add_tail(&cart->subgroups, &new_subgroup(name)->node);
    nextFile = dir / "CART.qob";
    ASSERT_EQ(save_object_file(nextFile.c_str(), cart, nullptr, 0), 1);
    free_object(cart, nullptr);
    ASSERT_NO_FATAL_FAILURE(LoadObject());
    Actor* actor = ActorNamed("CART");
    ASSERT_NE(actor, nullptr);
    Bar* effect = test_effect_bar(10, 12);
    ASSERT_NE(effect, nullptr) << test_effect_module();
    list_add_tail(&actor->bars[BARS_EFFECT], &effect->node);

    QStringList offered;
    in_dialog<CActionWnd>([&offered](CActionWnd* w) {
        const int row = row_of(w, "CART");
        send_mouse(w, QEvent::MouseButtonPress, cell_point(w, row, BARS_EFFECT, 11), Qt::LeftButton,
                   Qt::LeftButton);
        in_dialog<CSubgroupListDlg>([&offered](CSubgroupListDlg* d) {
            for (int i = 0; i < d->list->count(); ++i)
                offered << d->list->item(i)->text();
            d->list->setCurrentRow(1);
            press(d, QDialogButtonBox::Ok);
        });
        EXPECT_TRUE(w->SendCommand(ACTION_PROPERTIES));
        w->SendCommand(int(IDOK));
    });
    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_ACTION_DIALOG));
    EXPECT_EQ(offered, QStringList({"BODY", "WHEEL"}));
    actor = ActorNamed("CART");
    ASSERT_NE(actor, nullptr);
    ASSERT_FALSE(list_is_empty(&actor->bars[BARS_EFFECT]));
    Bar* edited = reinterpret_cast<Bar*>(actor->bars[BARS_EFFECT].head);
    EXPECT_STREQ(reinterpret_cast<const char*>(&fx_fields(edited)[3]), "WHEEL");
}

TEST_F(StageActionHandOver, AGlobalsBarAddedOverAGlobalEffectLeavesTheEffectWhole)
{
    // The sky runs 1 to 10; a global effect that inverts the picture, 12 to 20.
    ASSERT_NO_FATAL_FAILURE(NewProject(30));
    Bar* sky = globals_bar_of(editor);
    ASSERT_NE(sky, nullptr);
    sky->end = 10;
    Bar* effect = test_effect_bar(12, 20, "testmod_invert");
    ASSERT_NE(effect, nullptr) << test_effect_module("testmod_invert");
    list_add_tail(&ActorNamed(GLOBALS_ACTOR_NAME)->bars[BARS_EFFECT], &effect->node);
    const std::string moduleName = effect->name ? effect->name : "";
    const uint16_t type = effect->type;
    const std::vector<uint8_t> data(reinterpret_cast<uint8_t*>(effect + 1),
                                    reinterpret_cast<uint8_t*>(effect + 1) + effect->size -
                                        BAR_HEADER_SIZE);

    // A globals bar laid out on 14..18 reads the stage at frame 14, where the
    // effect covers the frame.
    bool added = false;
    in_dialog<CActionWnd>([&added](CActionWnd* w) {
        drag(w, cell_point(w, 1, 0, 14), cell_point(w, 1, 0, 18), [&added] {
            in_dialog<CActionGlblSheet>([&added](CActionGlblSheet* s) {
                added = true;
                press(s, QDialogButtonBox::Ok);
            });
        });
        w->SendCommand(int(IDOK));
    });
    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_ACTION_DIALOG));
    ASSERT_NO_FATAL_FAILURE(Settle());
    ASSERT_TRUE(added);

    Actor* globals = ActorNamed(GLOBALS_ACTOR_NAME);
    ASSERT_NE(globals, nullptr);
    ASSERT_EQ(list_count(&globals->bars[0]), 2);
    EXPECT_EQ(reinterpret_cast<Bar*>(globals->bars[0].tailpred)->start, 14);
    ASSERT_EQ(list_count(&globals->bars[BARS_EFFECT]), 1);
    effect = reinterpret_cast<Bar*>(globals->bars[BARS_EFFECT].head);
    EXPECT_EQ(effect->type, type);
    EXPECT_EQ(effect->start, 12);
    EXPECT_EQ(effect->end, 20);
    EXPECT_EQ(std::string(effect->name ? effect->name : ""), moduleName);
    ASSERT_EQ(std::size_t(effect->size - BAR_HEADER_SIZE), data.size());
    EXPECT_EQ(0, std::memcmp(effect + 1, data.data(), data.size()));

    // The effect still works: frame 16 renders inverted, frame 5 plain.
    ASSERT_NO_FATAL_FAILURE(GotoFrame(16));
    EXPECT_GT(QuickRender(lit_share), 0.9);
    ASSERT_NO_FATAL_FAILURE(GotoFrame(5));
    const double plain = QuickRender(lit_share);
    EXPECT_GE(plain, 0.0);
    EXPECT_LT(plain, 0.1);
}

TEST_F(StageActionHandOver, TheActionWindowComesBackMaximisedAsItWasLeft)
{
    ASSERT_NO_FATAL_FAILURE(NewProject(30));
    struct Shown {
        int rowsAtFirst = 0;
        bool maximised = false;
        QSize size;
        int rows = 0;
    };
    // Opens Editor/Action Dialog; once it is up, maximises it when asked,
    // waits for it to fill the screen, notes how it shows and leaves it
    // with OK.
    const auto open = [this](bool maximise) {
        Shown shown;
        in_dialog<CActionWnd>([&shown, maximise](CActionWnd* w) {
            shown.rowsAtFirst = w->View().rows;
            if (maximise)
                w->showMaximized();
            // A kept maximised state is applied once the window is idle.
            shown.maximised = QTest::qWaitFor(
                [w] {
                    return w->isMaximized() &&
                           w->frameGeometry().size() == w->screen()->availableGeometry().size();
                },
                5000);
            shown.size = w->size();
            shown.rows = w->View().rows;
            w->SendCommand(int(IDOK));
        });
        Menu({"&Editor"}, ID_ACTION_DIALOG);
        Settle();
        return shown;
    };
    // A fresh profile: the window opens at its first size and is maximised.
    const Shown first = open(true);
    ASSERT_TRUE(first.maximised);
    EXPECT_GT(first.rows, first.rowsAtFirst);
    EXPECT_EQ(app->prefs.action_dialog.maximized, 1);
    EXPECT_GT(app->prefs.action_dialog.width, 0);
    EXPECT_GT(app->prefs.action_dialog.height, 0);

    const Shown again = open(false);
    EXPECT_TRUE(again.maximised);
    EXPECT_EQ(again.size, first.size);
    EXPECT_EQ(again.rows, first.rows);
}
