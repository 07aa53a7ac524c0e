// The Action editor's window on a small project: rows and bars painted
// where the timeline's geometry puts them (also the empty rows below "<new>"
// and the colours of a transition), which clicks keep the selection, a drag that
// moves a bar's end with its undo, properties opened by a double click, the
// Frame Count edit, adding a bar on a dragged range, the question on
// closing, and the window's kept placement.
#include "animation/bar_lookup.h"
#include "animation/frame_globals.h"
#include "core/files/object_file.h"
#include "core/kernel/strings.h"
#include "core/model/actor.h"
#include "core/model/bar.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "editors/stage/action/dialogs/actor_info_dlg.h"
#include "editors/stage/action/dialogs/globals_sheet.h"
#include "editors/stage/action/dialogs/light_camera_dlgs.h"
#include "editors/stage/action/dialogs/track_bar_dlgs.h"
#include "editors/stage/action/window/action_toolbar_images.h"
#include "editors/stage/action/window/action_wnd.h"
#include "platform/ui/command_ids.h"
#include "render/modules/fx_host.h"
#include "tests/editors/stage_action/action_window_play.h"
#include "tests/support/dialog_play.h"
#include "tests/support/message_recorder.h"
#include "tests/support/prompt_script.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Appends a named actor to list; layer defaults to 0, and BALL below uses 7.
Actor* add_actor(List* list, const char* name, uint16_t layer = 0)
{
    Actor* actor = new_actor();
    std::strcpy(actor->name, name);
    actor->layer = layer;
    list_add_tail(list, &actor->node);
    return actor;
}

// Appends a bar of the given type over start..end to the actor's track; new_bar is given no name.
Bar* add_bar(Actor* actor, int track, unsigned type, int start, int end)
{
    Bar* bar = new_bar(type, nullptr);
    bar->start = uint16_t(start);
    bar->end = uint16_t(end);
    list_add_tail(&actor->bars[track], &bar->node);
    return bar;
}

// BALL is looked up by name on every call, because undo swaps the window's edit list with its copy
// and an Actor pointer taken earlier would point into the other list. Returns the end of BALL's
// first position bar, or -1 when there is no BALL; the track must not be empty.
int first_position_end(CActionWnd* w)
{
    const Actor* ball = find_actor("BALL", w->EditList());
    return ball ? reinterpret_cast<const Bar*>(ball->bars[1].head)->end : -1;
}

// The picture's pixel at a window point.
QColor pixel_at(const QImage& picture, QPoint p)
{
    // Window points are scaled by the device pixel ratio: at a ratio of 2, the point (10, 5) reads
    // image pixel (20, 10).
    const qreal scale = picture.devicePixelRatio();
    return QColor(picture.pixel(int(p.x() * scale), int(p.y() * scale)));
}

// The part of the picture within a window rectangle.
QImage part_of(const QImage& picture, const QRect& r)
{
    // The same scaling for a rectangle, so the copy covers the window area at any pixel ratio.
    const qreal scale = picture.devicePixelRatio();
    return picture.copy(QRect(int(r.x() * scale), int(r.y() * scale), int(r.width() * scale),
                              int(r.height() * scale)));
}

// Each test gets a fresh window sized 1000 by 700. Its edit list holds CAMERA with a camera bar
// 1..30, GLOBALS with no bars, and BALL on layer 7 with position bars 3..8 and 20..25. Tests that
// loop over cases call SetUp again, which replaces the window and its actors.
class ActionWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<CActionWnd>();
        List* list = window->EditList();
        camera = add_actor(list, CAMERA_ACTOR_NAME);
        globals = add_actor(list, GLOBALS_ACTOR_NAME);
        ball = add_actor(list, "BALL", 7);
        add_bar(camera, 0, BAR_CAMERA, 1, 30);
        position = add_bar(ball, 1, BAR_POSITION, 3, 8);
        later = add_bar(ball, 1, BAR_POSITION, 20, 25);
        window->SetProject(30, 0);
        window->resize(1000, 700);
    }

    // play is handed to in_dialog before DoModal starts the window, and acts on the running
    // window. run returns DoModal's result, so play should end with a command that closes the
    // window.
    int run(std::function<void(CActionWnd*)> play)
    {
        in_dialog<CActionWnd>(std::move(play));
        return window->DoModal();
    }

    // Runs the window once and keeps what it showed.
    void RunAndGrab(TimelineView* view, QImage* picture)
    {
        // The view and picture are taken before IDOK closes the window; a result other than IDOK
        // fails the caller.
        ASSERT_EQ(run([&](CActionWnd* w) {
                      *view = w->View();
                      *picture = w->grab().toImage();
                      w->SendCommand(int(IDOK));
                  }),
                  int(IDOK));
    }

    std::unique_ptr<CActionWnd> window;
    Actor* camera = nullptr;
    Actor* globals = nullptr;
    Actor* ball = nullptr;
    // Raw pointers into the starting edit list; after an undo swap, tests find BALL again by name
    // instead.
    Bar* position = nullptr;
    Bar* later = nullptr;
};

// Cells found through cell_rect must show the colour painted there. BALL's track 1 shows the
// position bar's face at frames 3..8 and no bar colour at frame 12, the gap between its bars.
// CAMERA's track shows the camera bar at frame 10. GLOBALS has no bar, so its first track must not
// show the camera colour.
TEST_F(ActionWindow, PaintsRowsAndBarsWhereTheGeometrySays)
{
    QImage picture;
    TimelineView view;
    ASSERT_NO_FATAL_FAILURE(RunAndGrab(&view, &picture));
    ASSERT_TRUE(view.metrics.valid);
    EXPECT_GT(view.columns, 2);
    EXPECT_GE(view.rows, 4); // CAMERA, GLOBALS, BALL and "<new>"
    EXPECT_EQ(view.actorCount, 3);
    auto pixel = [&](QPoint p) { return pixel_at(picture, p); };
    TimelineRect cell;
    ASSERT_TRUE(cell_rect(view, &cell, 2, 1, 3, 8));
    EXPECT_EQ(pixel(centre(cell)), QColor(51, 255, 51)); // a position bar's face
    ASSERT_TRUE(cell_rect(view, &cell, 0, 0, 10, 10));
    EXPECT_EQ(pixel(centre(cell)), QColor(255, 51, 51)); // the camera bar
    ASSERT_TRUE(cell_rect(view, &cell, 2, 1, 12, 12));
    EXPECT_NE(pixel(centre(cell)), QColor(51, 255, 51)); // a gap
    ASSERT_TRUE(cell_rect(view, &cell, 1, 0, 5, 5));
    EXPECT_NE(pixel(centre(cell)), QColor(255, 51, 51)); // GLOBALS has no bar
}

// A taller window gives rows below "<new>". Each of them must match the "<new>" row pixel for
// pixel in its label boxes and grid, and in its name box's top-left pixel.
TEST_F(ActionWindow, RowsBelowTheNewRowShowTheirEmptyBoxes)
{
    window->resize(1000, 1100);
    QImage picture;
    TimelineView view;
    ASSERT_NO_FATAL_FAILURE(RunAndGrab(&view, &picture));
    ASSERT_GE(view.rows, view.actorCount + 2) << "the window shows a row below \"<new>\"";
    const TimelineMetrics& m = view.metrics;
    // Each row's label box and grid, and its name box's corner, drawn below
    // "<new>" as on it (the "<new>" row shows no labels and no bars). The
    // timeline's frame runs along the last row's bottom, so the two bottom
    // lines are left out.
    const auto boxes = [&](int row) {
        // Starts past the left border, the name column and its two-pixel gap, and stops short of
        // the right border.
        const int left = view.rect.left + 1 + m.nameWidth + 2;
        return part_of(
            picture, QRect(left, row_top(view, row), view.rect.right - 1 - left, m.rowHeight - 2));
    };
    const auto nameCorner = [&](int row) {
        return pixel_at(picture, QPoint(view.rect.left + 1, row_top(view, row)));
    };
    const int newRow = view.actorCount;
    const QImage shownNew = boxes(newRow);
    // Makes sure the comparison is not between two blank strips: the strip's corner and centre
    // must differ.
    ASSERT_NE(shownNew.pixel(0, 0), shownNew.pixel(shownNew.width() / 2, shownNew.height() / 2))
        << "the \"<new>\" row has its boxes";
    for (int row = newRow + 1; row < view.firstRow + view.rows; ++row) {
        EXPECT_EQ(boxes(row), shownNew) << row;
        EXPECT_EQ(nameCorner(row), nameCorner(newRow)) << row;
    }
}

// The camera bar is stretched to 300 frames, and each case writes the transition frame into its
// word 3. Frames before the transition draw orange and frames after it red, while a transition
// beyond the shown frames keeps the whole visible bar orange. Both the raised bar and the pressed
// bar are checked; the bar is pressed by selecting it at frame 20.
TEST_F(ActionWindow, ATransitionIsDrawnOrangeUpToItsFrameEvenPastTheRightEdge)
{
    // A camera bar over 300 frames, more than the window shows.
    Bar* shot = reinterpret_cast<Bar*>(camera->bars[0].head);
    shot->end = 300;
    window->SetProject(300, 0);
    const QColor red(255, 51, 51), redShadow(153, 0, 0);
    const QColor orange(255, 153, 51), orangeEdge(153, 102, 0);
    struct Case {
        const char* what;
        int transition;
        bool pressed;
        int frame;         // where to look
        QColor face, edge; // the face, and the raised bar's bottom or the
                           // pressed bar's inner top line
    } cases[] = {
        {"before the transition frame", 5, false, 3, orange, orangeEdge},
        {"after the transition frame", 5, false, 10, red, redShadow},
        {"transition frame past the right edge", 200, false, 10, orange, orangeEdge},
        {"pressed, before the transition frame", 5, true, 3, orange, orangeEdge},
        {"pressed, after the transition frame", 5, true, 10, red, redShadow},
        {"pressed, transition frame past the right edge", 200, true, 10, orange, orangeEdge},
    };
    ASSERT_EQ(run([&](CActionWnd* w) {
                  // Guards the premise of the 200 cases: by this bound, frame 200 lies beyond the
                  // frames the window shows.
                  ASSERT_LT(w->View().firstFrame + 10 * w->View().columns, 200);
                  for (const Case& c : cases) {
                      SCOPED_TRACE(c.what);
                      bar_set_word(shot, 3, uint32_t(c.transition));
                      QTest::keyClick(w, Qt::Key_Escape); // nothing selected
                      if (c.pressed) {
                          send_mouse(w, QEvent::MouseButtonPress, cell_point(w, 0, 0, 20),
                                     Qt::LeftButton, Qt::LeftButton);
                          ASSERT_EQ(w->State().live.selection.focus, shot);
                      }
                      const QImage picture = w->grab().toImage();
                      TimelineRect cell;
                      ASSERT_TRUE(cell_rect(w->View(), &cell, 0, 0, c.frame, c.frame));
                      const int x = (cell.left + cell.right) / 2;
                      EXPECT_EQ(pixel_at(picture, centre(cell)), c.face);
                      // A raised bar's shadow runs along its bottom and a pressed bar's dark line
                      // along its inner top, so the line checked depends on the case.
                      const int edgeY = c.pressed ? cell.top + 1 : cell.bottom - 1;
                      EXPECT_EQ(pixel_at(picture, QPoint(x, edgeY)), c.edge);
                  }
                  w->SendCommand(int(IDOK));
              }),
              int(IDOK));
}

// A click left of the frame grid lets go of the bar selection and the
// marker and highlights the row's actor, if any; a click in the grid away
// from the actors' tracks lets go of the marker and the highlight but keeps
// the selection; a click outside the timeline changes none of them.
TEST_F(ActionWindow, AClickKeepsTheSelectionInTheGridAndLetsGoOfItLeftOfTheGrid)
{
    // A taller window, so there is a row below "<new>" to click.
    window->resize(1000, 1100);
    enum After { LETS_GO, KEEPS_SELECTION, KEEPS_ALL };
    struct Place {
        const char* what;
        std::function<QPoint(const TimelineView&)> at;
        After after;
        int highlightRow = -1; // left of the grid: the row whose actor is highlighted
    } const places[] = {
        {"corner box",
         [](const TimelineView& v) {
             return QPoint(v.rect.left + v.metrics.leftMargin - 6,
                           v.rect.top + v.metrics.headerHeight - 4);
         },
         LETS_GO},
        {"border", [](const TimelineView& v) { return QPoint(v.rect.left, row_top(v, 2) + 20); },
         LETS_GO},
        {"an actor's name",
         [](const TimelineView& v) { return QPoint(v.rect.left + 20, row_top(v, 2) + 20); },
         LETS_GO, 2},
        {"name box below \"<new>\"",
         [](const TimelineView& v) {
             return QPoint(v.rect.left + 20, row_top(v, v.actorCount + 1) + 20);
         },
         LETS_GO},
        {"frame numbers",
         [](const TimelineView& v) {
             return QPoint(v.rect.left + v.metrics.leftMargin + 20, v.rect.top + 6);
         },
         KEEPS_SELECTION},
        {"grid below \"<new>\"",
         [](const TimelineView& v) {
             return QPoint(v.rect.left + v.metrics.leftMargin + 20,
                           row_top(v, v.actorCount + 1) + 5);
         },
         KEEPS_SELECTION},
        {"a track of \"<new>\" other than the first",
         [](const TimelineView& v) {
             TimelineRect r;
             cell_rect(v, &r, v.actorCount, 3, 5, 5);
             return centre(r);
         },
         KEEPS_SELECTION},
        {"outside the timeline",
         [](const TimelineView& v) { return QPoint(v.rect.left - 3, row_top(v, 2) + 20); },
         KEEPS_ALL},
    };
    // The state made before each click: a selected bar, a marker in a gap, or a highlighted actor.
    enum Before { SELECTED_BAR, MARKER, CURRENT_ACTOR };
    ASSERT_EQ(
        run([&](CActionWnd* w) {
            ASSERT_GE(w->View().rows, w->View().actorCount + 2);
            for (const Place& place : places) {
                for (Before before : {SELECTED_BAR, MARKER, CURRENT_ACTOR}) {
                    SCOPED_TRACE(::testing::Message() << place.what << ", " << before);
                    QTest::keyClick(w, Qt::Key_Escape);
                    if (before == SELECTED_BAR) {
                        send_mouse(w, QEvent::MouseButtonPress, cell_point(w, 2, 1, 5),
                                   Qt::LeftButton, Qt::LeftButton);
                        ASSERT_EQ(w->State().live.selection.focus, position);
                    } else if (before == MARKER) {
                        const QPoint gap = cell_point(w, 2, 1, 12);
                        drag(w, gap, gap); // a press and release in a gap
                        ASSERT_TRUE(w->State().live.marker.set());
                    } else {
                        const QPoint at(w->View().rect.left + 20, row_top(w->View(), 2) + 20);
                        send_mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
                        ASSERT_EQ(w->State().live.currentActor, ball);
                    }
                    const QPoint at = place.at(w->View());
                    // A child widget at the point would take the press instead of the window
                    // itself.
                    ASSERT_EQ(w->childAt(at), nullptr) << "no control there";
                    send_mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
                    send_mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
                    const ActionFields& live = w->State().live;
                    // The expected state follows from the place and the state made before it. For
                    // example, a click on the frame numbers after selecting BALL's bar keeps its
                    // focus and actor, while after a marker it clears the marker and there is no
                    // selection to keep.
                    const bool selectionKept = place.after != LETS_GO && before == SELECTED_BAR;
                    EXPECT_EQ(live.selection.focus, selectionKept ? position : nullptr);
                    EXPECT_EQ(live.selection.actor, selectionKept ? ball : nullptr);
                    const bool markerKept = place.after == KEEPS_ALL && before == MARKER;
                    EXPECT_EQ(live.marker.set(), markerKept);
                    // Only the name click on row 2 highlights BALL, and outside the timeline an
                    // earlier highlight stays. Every other case leaves no current actor and a
                    // current row of -1.
                    Actor* highlighted = place.highlightRow == 2 ? ball : nullptr;
                    if (place.after == KEEPS_ALL && before == CURRENT_ACTOR)
                        highlighted = ball;
                    EXPECT_EQ(live.currentActor, highlighted);
                    EXPECT_EQ(live.currentRow, highlighted ? 2 : -1);
                    EXPECT_FALSE(w->IsBusy());
                }
            }
            w->SendCommand(int(IDOK));
        }),
        int(IDOK));
    EXPECT_EQ(list_count(window->EditList()), 3); // no actor laid out below "<new>"
}

// Dragging BALL's first bar from its end frame 8 to 12 moves the end to 12 and keeps the bar as
// the focus. Undo is disabled before any edit. The first ACTION_UNDO restores 8, and a second
// returns to 12, since undo exchanges the live list with its copy.
TEST_F(ActionWindow, DraggingABarsEndMovesItAndUndoSwapsItBack)
{
    int afterDrag = 0, afterUndo = 0, afterRedo = 0;
    bool undoBefore = true;
    ASSERT_EQ(run([&](CActionWnd* w) {
                  undoBefore = w->IsCommandEnabled(ACTION_UNDO);
                  drag(w, cell_point(w, 2, 1, 8), cell_point(w, 2, 1, 12));
                  afterDrag = position->end;
                  EXPECT_EQ(w->State().live.selection.focus, position);
                  // Undo swaps the edit list with its copy: the actor is
                  // found again each time.
                  EXPECT_TRUE(w->SendCommand(ACTION_UNDO));
                  afterUndo = first_position_end(w);
                  EXPECT_TRUE(w->SendCommand(ACTION_UNDO));
                  afterRedo = first_position_end(w);
                  w->SendCommand(int(IDOK));
              }),
              int(IDOK));
    EXPECT_FALSE(undoBefore);
    EXPECT_EQ(afterDrag, 12);
    EXPECT_EQ(afterUndo, 8);
    EXPECT_EQ(afterRedo, 12);
}

// Dragging the end of 3..8 towards frame 22 stops at 19, one frame before the next bar's start at
// 20.
TEST_F(ActionWindow, ADragStopsAtTheNeighbouringBar)
{
    ASSERT_EQ(run([&](CActionWnd* w) {
                  drag(w, cell_point(w, 2, 1, 8), cell_point(w, 2, 1, 22));
                  w->SendCommand(int(IDOK));
              }),
              int(IDOK));
    EXPECT_EQ(reinterpret_cast<Bar*>(ball->bars[1].head)->end, 19);
}

// A press and release makes the bar the focus, and the dialog play is queued before the double
// click that opens the position dialog. The dialog shows the bar's start, 3. The 42 typed into the
// first value edit ends up as the x of the bar's vector 0, and undo is enabled afterwards.
TEST_F(ActionWindow, ADoubleClickOnTheFocusBarEditsItsPropertiesWithUndo)
{
    float x = 0;
    bool undo = false;
    ASSERT_EQ(run([&](CActionWnd* w) {
                  const QPoint at = cell_point(w, 2, 1, 5);
                  send_mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
                  send_mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
                  in_dialog<CPositionInfoDlg>([](CPositionInfoDlg* d) {
                      EXPECT_EQ(d->startEdit->text(), "3");
                      type(d->valueEdits[0], "42");
                      press(d, QDialogButtonBox::Ok);
                  });
                  send_mouse(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
                  Bar* bar = reinterpret_cast<Bar*>(ball->bars[1].head);
                  x = bar_vector(bar, 0).x;
                  undo = w->IsCommandEnabled(ACTION_UNDO);
                  w->SendCommand(int(IDOK));
              }),
              int(IDOK));
    EXPECT_EQ(x, 42.0f);
    EXPECT_TRUE(undo);
}

TEST_F(ActionWindow, ActorInfoRefusesANameAnotherActorUses)
{
    // CUBE is appended after BALL, so BALL stays on row 2.
    Actor* cube = add_actor(window->EditList(), "CUBE");
    (void)cube;
    MessageRecorder messages;
    std::string refused;
    ASSERT_EQ(run([&](CActionWnd* w) {
                  TimelineRect r;
                  ASSERT_TRUE(cell_rect(w->View(), &r, 2, 0, 1, 1));
                  // A point in the name column near row 2's top, found from the cell rectangle of
                  // frame 1.
                  const QPoint name(w->View().rect.left + 10, r.top + 5);
                  send_mouse(w, QEvent::MouseButtonPress, name, Qt::LeftButton, Qt::LeftButton);
                  EXPECT_EQ(w->State().live.currentActor, ball);
                  // Within one dialog, CUBE is refused with a message and the name can be typed
                  // again; BALL2 is then accepted.
                  in_dialog<CActorInfoDlg>([&](CActorInfoDlg* d) {
                      type(d->nameEdit, "CUBE");
                      press(d, QDialogButtonBox::Ok);
                      refused = messages.last_text();
                      type(d->nameEdit, "BALL2");
                      press(d, QDialogButtonBox::Ok);
                  });
                  send_mouse(w, QEvent::MouseButtonDblClick, name, Qt::LeftButton, Qt::LeftButton);
                  w->SendCommand(int(IDOK));
              }),
              int(IDOK));
    EXPECT_EQ(refused, "That name is already used");
    EXPECT_STREQ(ball->name, "BALL2");
}

// Typing into the edit stars its label, and Enter with 0 is refused as too small. With 6, the
// shortening question is answered OK: the label loses its star and the count becomes 6. 3..8 is
// cut to 3..6, and 20..25, wholly past frame 6, is removed.
TEST_F(ActionWindow, TheFrameCountEditShortensBarsAfterAskingAndMarksItsLabel)
{
    MessageRecorder messages;
    QString starred;
    bool tooSmall = false;
    ASSERT_EQ(run([&](CActionWnd* w) {
                  type(w->FrameCountEdit(), "0");
                  starred = w->FrameCountLabel()->text();
                  EXPECT_FALSE(w->OnFrameCountEnter());
                  tooSmall = messages.last_text() == "Frame count too small";
                  type(w->FrameCountEdit(), "6");
                  messages.answer(ANSWER_OK);
                  EXPECT_TRUE(w->OnFrameCountEnter());
                  EXPECT_EQ(w->FrameCountLabel()->text(), "Frame Count");
                  w->SendCommand(int(IDOK));
              }),
              int(IDOK));
    EXPECT_EQ(starred, "Frame Count *");
    EXPECT_TRUE(tooSmall);
    EXPECT_EQ(window->frameCount(), 6);
    EXPECT_EQ(reinterpret_cast<Bar*>(ball->bars[1].head)->end, 6);
    EXPECT_EQ(list_count(&ball->bars[1]), 1); // the bar at 20..25 went
}

// A drag over frames 11..14, in the gap between 3..8 and 20..25, asks "Specify Type" once. The
// scripted answer picks the position type, whose dialog shows the dragged range. The new bar goes
// between the two, keeping the list in start order, and becomes the focus.
TEST_F(ActionWindow, ADragInAGapAddsTheChosenBar)
{
    PromptScript prompts;
    prompts.answer("0"); // "Tween Position"
    ASSERT_EQ(run([&](CActionWnd* w) {
                  drag(w, cell_point(w, 2, 1, 11), cell_point(w, 2, 1, 14), [] {
                      in_dialog<CPositionInfoDlg>([](CPositionInfoDlg* d) {
                          EXPECT_EQ(d->startEdit->text(), "11");
                          EXPECT_EQ(d->endEdit->text(), "14");
                          press(d, QDialogButtonBox::Ok);
                      });
                  });
                  EXPECT_NE(w->State().live.selection.focus, nullptr);
                  w->SendCommand(int(IDOK));
              }),
              int(IDOK));
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].prompt, "Specify Type");
    ASSERT_EQ(list_count(&ball->bars[1]), 3);
    const Bar* added = reinterpret_cast<Bar*>(ball->bars[1].head->next);
    EXPECT_EQ(added->start, 11);
    EXPECT_EQ(added->end, 14);
    EXPECT_EQ(bar_type(added), BAR_POSITION);
}

// GLOBALS gets a bar 1..10 with a name, a backdrop name and several float fields. A new globals
// bar dragged over 14..18 must start with every one of those values, copied from the globals bar
// before it.
TEST_F(ActionWindow, ANewGlobalsBarTakesTheSceneAsTheGlobalsBeforeItLeaveIt)
{
    Bar* before = new_bar(BAR_GLOBALS | BAR_NAMED, "brush.bmp");
    before->start = 1;
    before->end = 10;
    list_add_tail(&globals->bars[0], &before->node);
    bar_set_float(before, GLOBALS_ZENITH + 2, 128.0f);
    bar_set_float(before, GLOBALS_FOG_TOP, 40.0f);
    bar_set_float(before, GLOBALS_STAR_DENSITY, 0.25f);
    bar_set_float(before, GLOBALS_STAR_SATURATION, 0.5f);
    bar_set_float(before, GLOBALS_STAR_SIZE, 3.0f);
    bar_set_float(before, GLOBALS_STAR_SPEED, 1.5f);
    write_bar_name(before, GLOBALS_BACKDROP_OFFSET, GLOBALS_BACKDROP_SIZE, "sky.bmp");
    ASSERT_EQ(run([&](CActionWnd* w) {
                  drag(w, cell_point(w, 1, 0, 14), cell_point(w, 1, 0, 18), [&] {
                      in_dialog<CActionGlblSheet>(
                          [](CActionGlblSheet* s) { press(s, QDialogButtonBox::Ok); });
                  });
                  w->SendCommand(int(IDOK));
              }),
              int(IDOK));
    ASSERT_EQ(list_count(&globals->bars[0]), 2);
    // tailpred is the last real node, so this is the bar added after 1..10.
    const Bar* added = reinterpret_cast<Bar*>(globals->bars[0].tailpred);
    EXPECT_EQ(added->start, 14);
    EXPECT_EQ(added->end, 18);
    EXPECT_EQ(bar_float(added, GLOBALS_ZENITH + 2), 128.0f);
    EXPECT_EQ(bar_float(added, GLOBALS_FOG_TOP), 40.0f);
    EXPECT_EQ(bar_float(added, GLOBALS_STAR_DENSITY), 0.25f);
    EXPECT_EQ(bar_float(added, GLOBALS_STAR_SATURATION), 0.5f);
    EXPECT_EQ(bar_float(added, GLOBALS_STAR_SIZE), 3.0f);
    EXPECT_EQ(bar_float(added, GLOBALS_STAR_SPEED), 1.5f);
    EXPECT_STREQ(added->name, "brush.bmp");
    char backdrop[GLOBALS_BACKDROP_SIZE];
    read_bar_name(backdrop, GLOBALS_BACKDROP_SIZE, added, GLOBALS_BACKDROP_OFFSET,
                  GLOBALS_BACKDROP_SIZE);
    EXPECT_STREQ(backdrop, "sky.bmp");
}

// Closing with no edit returns IDCANCEL without a question. After a click on the looping box,
// "Keep Changes ?" is asked once: Yes closes with IDOK and No with IDCANCEL. SetUp rebuilds the
// window for each case.
TEST_F(ActionWindow, ClosingAsksToKeepChangesOnlyAfterAnEdit)
{
    struct Case {
        bool edit;
        int answer;
        int result;
        std::size_t questions;
    } const cases[] = {
        {false, 0, int(IDCANCEL), 0},
        {true, ANSWER_YES, int(IDOK), 1},
        {true, ANSWER_NO, int(IDCANCEL), 1},
    };
    for (const Case& c : cases) {
        SetUp();
        MessageRecorder messages;
        if (c.edit)
            messages.answer(c.answer);
        const int result = run([&](CActionWnd* w) {
            if (c.edit)
                w->LoopingBox()->click();
            w->close();
        });
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(messages.count(), c.questions);
        if (c.questions) {
            EXPECT_EQ(messages.last_text(), "Keep Changes ?");
        }
    }
    // Cancel keeps the window open.
    SetUp();
    MessageRecorder messages;
    // With Cancel answered, close leaves the window visible and keeps its edit; IDOK then ends it,
    // so looping reads 1 afterwards.
    messages.answer(ANSWER_CANCEL);
    bool open = false;
    EXPECT_EQ(run([&](CActionWnd* w) {
                  w->LoopingBox()->click();
                  w->close();
                  open = w->isVisible();
                  w->SendCommand(int(IDOK));
              }),
              int(IDOK));
    EXPECT_TRUE(open);
    EXPECT_EQ(window->looping(), 1);
}

// With nothing selected, Delete is off. A press on a bar turns Delete and Properties on, while
// Paste stays off with nothing copied and Move Up stays off. Triggering Delete removes that bar,
// leaving one bar on BALL's track.
TEST_F(ActionWindow, TheToolbarFollowsTheUpdateRules)
{
    bool deleteEnabled = true, pasteEnabled = true, moveUp = true;
    ASSERT_EQ(run([&](CActionWnd* w) {
                  deleteEnabled = w->CommandAction(ACTION_DELETE)->isEnabled();
                  const QPoint at = cell_point(w, 2, 1, 5);
                  send_mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
                  EXPECT_TRUE(w->CommandAction(ACTION_DELETE)->isEnabled());
                  EXPECT_TRUE(w->CommandAction(ACTION_PROPERTIES)->isEnabled());
                  pasteEnabled = w->CommandAction(ACTION_PASTE)->isEnabled();
                  moveUp = w->CommandAction(ACTION_MOVE_UP)->isEnabled();
                  w->CommandAction(ACTION_DELETE)->trigger();
                  w->SendCommand(int(IDOK));
              }),
              int(IDOK));
    EXPECT_FALSE(deleteEnabled);
    EXPECT_FALSE(pasteEnabled);
    EXPECT_FALSE(moveUp);
    EXPECT_EQ(list_count(&ball->bars[1]), 1);
}

// Every listed command's icon is rendered at 16 by 15 and compared with each earlier one, so no
// two buttons may share a picture; id 0 has no image.
TEST_F(ActionWindow, EveryToolbarButtonShowsItsOwnPicture)
{
    const int ids[] = {ACTION_CUT,        ACTION_COPY,  ACTION_PASTE,   ACTION_DELETE,
                       ACTION_PROPERTIES, ACTION_UNDO,  ACTION_MOVE_UP, ACTION_MOVE_DOWN,
                       int(IDOK),         int(IDCANCEL)};
    std::vector<QImage> pictures;
    ASSERT_EQ(run([&](CActionWnd* w) {
                  for (int id : ids) {
                      const QIcon icon = w->CommandAction(id)->icon();
                      EXPECT_FALSE(icon.isNull()) << id;
                      pictures.push_back(icon.pixmap(QSize(16, 15)).toImage());
                  }
                  w->SendCommand(int(IDOK));
              }),
              int(IDOK));
    ASSERT_EQ(pictures.size(), std::size(ids));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(pictures[i].size(), QSize(16, 15)) << ids[i];
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(pictures[i], pictures[j]) << ids[i] << " looks like " << ids[j];
    }
    EXPECT_TRUE(action_toolbar_image(0, QPalette()).isNull());
}

// The module loaded from the test path makes an effect bar, placed on BALL's track 6 over 10..12,
// and is then unloaded. Properties hands the bar to the module's edit entry. The result is held to
// the free frames, here up to the frame count 30, since track 6 has no other bar.
TEST_F(ActionWindow, AnEffectBarIsEditedByItsModuleWithinTheFreeFrames)
{
    FxModule module;
    const std::string path = test_effect_module();
    ASSERT_EQ(fx_load_module(module, path.c_str()), 1) << path;
    Bar* effect = fx_new_data_block(module, path.c_str());
    fx_unload_module(module);
    ASSERT_NE(effect, nullptr);
    effect->start = 10;
    effect->end = 12;
    list_add_tail(&ball->bars[6], &effect->node);
    ASSERT_EQ(run([&](CActionWnd* w) {
                  const QPoint at = cell_point(w, 2, 6, 11);
                  send_mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
                  EXPECT_EQ(w->State().live.selection.track, 6);
                  EXPECT_TRUE(w->SendCommand(ACTION_PROPERTIES));
                  w->SendCommand(int(IDOK));
              }),
              int(IDOK));
    const Actor* edited = find_actor("BALL", window->EditList());
    ASSERT_EQ(list_count(&edited->bars[6]), 1);
    Bar* bar = reinterpret_cast<Bar*>(edited->bars[6].head);
    EXPECT_EQ(bar->start, 11);
    EXPECT_EQ(bar->end, 30); // asked far past the last frame: kept within the free frames
    EXPECT_EQ(bar->type >> 8, 0x5a);
    int32_t* fields = fx_fields(bar);
    EXPECT_EQ(fields[0], int32_t(__builtin_bswap32(2)));          // held big-endian
    EXPECT_STREQ(reinterpret_cast<const char*>(&fields[3]), "-"); // no object to pick from
}

// Two Properties calls that must fail, leaving the bar untouched and undo disabled. In one the
// module path cannot be loaded; in the other the real module is given a block four bytes larger
// than it expects. Each reports its own error text through the message sink.
TEST_F(ActionWindow, AnEffectBarWhoseModuleIsMissingOrDoesNotFitStaysAsItWas)
{
    struct Case {
        const char* module;
        uint16_t extraBytes;
        const char* message;
    } const cases[] = {
        {"no_such_module.qfx", 0, "Error: Failed to load FX module - no_such_module.qfx"},
        {nullptr, 4, "Error: Incorrect data block size specified in FX module"},
    };
    for (const Case& c : cases) {
        SetUp();
        const std::string path = c.module ? c.module : test_effect_module();
        // The block's size is the header plus 40 bytes of fields plus the case's extra bytes.
        Bar* effect = alloc_bar(uint16_t(FX_BLOCK_HEADER_SIZE + 40 + c.extraBytes), 0x0325);
        effect->name = str_dup(path.c_str());
        effect->start = 10;
        effect->end = 12;
        list_add_tail(&ball->bars[5], &effect->node);
        MessageRecorder messages;
        ASSERT_EQ(run([&](CActionWnd* w) {
                      const QPoint at = cell_point(w, 2, 5, 11);
                      send_mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
                      w->SendCommand(ACTION_PROPERTIES);
                      EXPECT_FALSE(w->IsCommandEnabled(ACTION_UNDO));
                      w->SendCommand(int(IDOK));
                  }),
                  int(IDOK));
        EXPECT_EQ(messages.last_text(), c.message);
        EXPECT_EQ(effect->start, 10);
        EXPECT_EQ(effect->type, 0x0325);
    }
}

// A press below "<new>" sets no marker. A drag over 4..9 on "<new>" asks for a type, answered with
// the light source, and opens the actor dialog with the name LIGHTSOURCE. OK there opens the light
// dialog, queued just before, showing the dragged range. Only when both dialogs agree is a fourth
// actor added, flagged ACTOR_LIGHT with a light bar 4..9; Cancel on the actor dialog adds nothing
// and the light dialog never appears.
TEST_F(ActionWindow, ALightLaidOutOnTheNewRowBecomesAnActorOnlyWhenBothDialogsAgree)
{
    struct Case {
        bool actorOk;
        int actors;
    } const cases[] = {{true, 4}, {false, 3}};
    for (const Case& c : cases) {
        SetUp();
        window->resize(1000, 1000); // room for a row below "<new>"
        PromptScript prompts;
        prompts.answer("1"); // "Light Source"
        bool lightShown = false;
        ASSERT_EQ(run([&](CActionWnd* w) {
                      // Below the "<new>" row nothing happens.
                      TimelineRect below;
                      EXPECT_TRUE(cell_rect(w->View(), &below, 4, 0, 5, 5));
                      send_mouse(w, QEvent::MouseButtonPress, centre(below), Qt::LeftButton,
                                 Qt::LeftButton);
                      EXPECT_FALSE(w->State().live.marker.set());
                      drag(w, cell_point(w, 3, 0, 4), cell_point(w, 3, 0, 9), [&] {
                          in_dialog<CActorInfoDlg>([&](CActorInfoDlg* d) {
                              EXPECT_EQ(d->nameEdit->text(), "LIGHTSOURCE");
                              if (!c.actorOk) {
                                  press(d, QDialogButtonBox::Cancel);
                                  return;
                              }
                              in_dialog<CLightInfoDlg>([&](CLightInfoDlg* l) {
                                  lightShown = true;
                                  EXPECT_EQ(l->startEdit->text(), "4");
                                  EXPECT_EQ(l->endEdit->text(), "9");
                                  press(l, QDialogButtonBox::Ok);
                              });
                              press(d, QDialogButtonBox::Ok);
                          });
                      });
                      w->SendCommand(int(IDOK));
                  }),
                  int(IDOK));
        EXPECT_EQ(list_count(window->EditList()), c.actors);
        EXPECT_EQ(lightShown, c.actorOk);
        if (c.actorOk) {
            const Actor* light = find_actor("LIGHTSOURCE", window->EditList());
            ASSERT_NE(light, nullptr);
            EXPECT_TRUE(light->flags & ACTOR_LIGHT);
            const Bar* bar = reinterpret_cast<const Bar*>(light->bars[0].head);
            EXPECT_EQ(bar_type(bar), BAR_LIGHT);
            EXPECT_EQ(bar->start, 4);
            EXPECT_EQ(bar->end, 9);
        }
    }
}

// X cuts the focus bar 3..8 and stands the marker at its start, and V pastes it back there. Right
// scrolls the view so firstFrame reads 2, and Escape clears the selection.
TEST_F(ActionWindow, KeysCutAndPasteBarsBackAndScroll)
{
    int firstFrame = 0;
    ASSERT_EQ(run([&](CActionWnd* w) {
                  const QPoint at = cell_point(w, 2, 1, 5);
                  send_mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
                  QTest::keyClick(w, Qt::Key_X); // Cut: the marker stands at the bar
                  EXPECT_EQ(list_count(&ball->bars[1]), 1);
                  EXPECT_TRUE(w->State().live.marker.set());
                  QTest::keyClick(w, Qt::Key_V); // Paste puts it back
                  QTest::keyClick(w, Qt::Key_Right);
                  firstFrame = w->View().firstFrame;
                  QTest::keyClick(w, Qt::Key_Escape);
                  EXPECT_EQ(w->State().live.selection.focus, nullptr);
                  EXPECT_TRUE(w->isVisible()); // Escape clears, it does not close
                  w->SendCommand(int(IDOK));
              }),
              int(IDOK));
    ASSERT_EQ(list_count(&ball->bars[1]), 2);
    const Bar* back = reinterpret_cast<const Bar*>(ball->bars[1].head);
    EXPECT_EQ(back->start, 3);
    EXPECT_EQ(back->end, 8);
    EXPECT_EQ(firstFrame, 2);
}

// On closing, the window writes its size into services.placement: a width of 900, but a height
// below 650 because the toolbar's height is left out. A second window given the same placement
// opens at 900 by 650 again, with the toolbar's height added back.
TEST_F(ActionWindow, ThePlacementIsKeptAndRestored)
{
    ActionPlacement placement;
    window->services.placement = &placement;
    window->resize(900, 650);
    ASSERT_EQ(run([](CActionWnd* w) { w->SendCommand(int(IDOK)); }), int(IDOK));
    EXPECT_EQ(placement.width, 900);
    EXPECT_GT(placement.height, 0);
    EXPECT_LT(placement.height, 650); // the toolbar's height is not kept

    CActionWnd again;
    again.services.placement = &placement;
    QSize shown;
    in_dialog<CActionWnd>([&](CActionWnd* w) {
        shown = w->size();
        w->SendCommand(int(IDCANCEL));
    });
    again.DoModal();
    EXPECT_EQ(shown, QSize(900, 650));
}

TEST_F(ActionWindow, AWindowRestoredFromMaximisedIsKeptAtItsNormalSize)
{
    // A placement flagged maximised, with 700 as its kept width.
    ActionPlacement placement{30, 40, 700, 500, 1};
    window->services.placement = &placement;
    bool maximised = false, restored = false;
    ASSERT_EQ(run([&](CActionWnd* w) {
                  // While maximised, the kept normal width stays 700; after showNormal the window
                  // returns to that width.
                  maximised = QTest::qWaitFor([w] { return w->isMaximized(); }, 5000);
                  EXPECT_EQ(placement.maximized, 1);
                  EXPECT_EQ(placement.width, 700); // the normal size stays kept
                  w->showNormal();
                  restored =
                      QTest::qWaitFor([w] { return !w->isMaximized() && w->width() == 700; }, 5000);
                  w->resize(720, 540);
                  w->SendCommand(int(IDOK));
              }),
              int(IDOK));
    EXPECT_TRUE(maximised);
    EXPECT_TRUE(restored);
    EXPECT_EQ(placement.maximized, 0);
    EXPECT_EQ(placement.width, 720);
    // After the restore, a resize to 720 by 540 is kept with the maximised flag cleared and the
    // toolbar's height taken off.
    EXPECT_EQ(placement.height, 540 - window->ToolBar()->sizeHint().height());
}

// An object file holding CART with the single subgroup WHEEL is saved to a temporary directory. An
// object-file bar on BALL's track 0 shows it over 1..30, which covers the effect bar's start at
// 10. The module's edit asks for a subgroup; the stubbed chooseSubgroup sees CART, picks its first
// subgroup, and that name lands in the effect's field 3.
TEST_F(ActionWindow, AnEffectModulePicksASubgroupOfTheObjectShownAtTheBarsStart)
{
    TempDir dir;
    const std::string file = dir / "wheel.qob";
    Object* object = new_object();
    std::strcpy(object->name, "CART");
    Subgroup* wheel = new_subgroup("WHEEL");
    list_add_tail(&object->subgroups, &wheel->node);
    ASSERT_EQ(save_object_file(file.c_str(), object, nullptr, 0), 1);
    free_object(object, nullptr);
    Bar* shown = new_bar(BAR_OBJECT_FILE | BAR_NAMED, file.c_str());
    shown->start = 1;
    shown->end = 30;
    list_add_tail(&ball->bars[0], &shown->node);

    FxModule module;
    const std::string path = test_effect_module();
    ASSERT_EQ(fx_load_module(module, path.c_str()), 1) << path;
    Bar* effect = fx_new_data_block(module, path.c_str());
    fx_unload_module(module);
    effect->start = 10;
    effect->end = 12;
    list_add_tail(&ball->bars[5], &effect->node);
    std::string offered;
    window->services.chooseSubgroup = [&](QWidget*, Object* o, std::string& name) {
        offered = o->name;
        name = reinterpret_cast<Subgroup*>(o->subgroups.head)->name;
        return true;
    };
    ASSERT_EQ(run([&](CActionWnd* w) {
                  const QPoint at = cell_point(w, 2, 5, 11);
                  send_mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
                  EXPECT_TRUE(w->SendCommand(ACTION_PROPERTIES));
                  w->SendCommand(int(IDOK));
              }),
              int(IDOK));
    EXPECT_EQ(offered, "CART");
    const Actor* edited = find_actor("BALL", window->EditList());
    Bar* bar = reinterpret_cast<Bar*>(edited->bars[5].head);
    EXPECT_STREQ(reinterpret_cast<const char*>(&fx_fields(bar)[3]), "WHEEL");
    EXPECT_EQ(window->PickSubgroup(), nullptr); // only while a module edits
}

} // namespace
