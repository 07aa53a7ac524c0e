// The viewer window offscreen: zoom and fit commands on a real view, the
// Close and Cancel state machine with a fake render output, Save As, the
// sink, and deferred deletion.
#include "display/offscreen_bitmap.h"
#include "display/rect_ops.h"
#include "app/viewer/pic_frame.h"
#include "app/viewer/output_file_choice.h"
#include "app/viewer/pic_view.h"
#include "app/viewer/picture_io.h"
#include "app/viewer/render_output_link.h"
#include "app/viewer/viewer_commands.h"
#include "tests/app/viewer/viewer_test_files.h"
#include "tests/support/message_recorder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// A render output that keeps to the viewer's protocol: its destructor
// hands its image over when the viewer was cancelled, else ends the window.
class FakeRenderOutput : public CViewerRenderOutput {
public:
    // Keeps the frame as a raw pointer. `deleted` counts destructions, so tests can see whether
    // and when the output was ended.
    FakeRenderOutput(CPicFrame* frame, COffscreenBitmap* image, int* deleted)
        : frame_(frame), image_(image), deleted_(deleted) {}
    ~FakeRenderOutput() override
    {
        // Counted first, so a destruction is recorded even when no frame is attached.
        ++*deleted_;
        if (!frame_)
            return;
        // Detached before the window is ended or the image handed over, so the frame no longer
        // sees a live output.
        frame_->renderOutput = nullptr;
        // After a cancel the frame keeps showing the partial image and now owns it, so it frees it
        // later.
        if (frame_->cancelled) {
            image_ = nullptr;
            frame_->ownsBitmap = 1;
        } else {
            // Without a cancel the frame did not own the image. The window is ended and the image
            // is freed here instead.
            frame_->DestroyWindow();
            delete image_;
        }
    }

private:
    CPicFrame* frame_;
    COffscreenBitmap* image_;
    int* deleted_;
};

class FakeOutputList : public CRenderOutputList {
public:
    // Records what the viewer removes instead of removing it, so a test can check which output was
    // dropped.
    void RemoveRenderOutput(CViewerRenderOutput* output) override { removed.push_back(output); }
    std::vector<CViewerRenderOutput*> removed;
};

// A frame that owns a 24-bit test bitmap and may be closed. It has been created and laid out,
// ready for commands.
CPicFrame* open_picture(int width, int height)
{
    auto* bitmap = new COffscreenBitmap;
    fill_test_bitmap(bitmap, width, height, 24);
    auto* frame = new CPicFrame;
    frame->bitmap = bitmap;
    frame->ownsBitmap = 1;
    frame->closable = 1;
    EXPECT_EQ(frame->Create("picture", nullptr), 1);
    frame->InitialUpdate();
    return frame;
}

// Sends the command as a menu or key would. EXPECT_TRUE fails with the id when no handler takes
// it.
void run(CPicFrame* frame, unsigned id)
{
    EXPECT_TRUE(frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
}

// Asks the command's update handler. A nonzero answer means the item would be enabled.
bool enabled(CPicFrame* frame, unsigned id)
{
    CQueryCmdUI ui(id);
    frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui.answer != 0;
}

TEST(PicFrame, InitialUpdateShowsTheWholeImageAtItsOwnSize)
{
    QPointer<CPicFrame> frame = open_picture(120, 80);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->view->DisplaySize(), QSize(120, 80));
    EXPECT_EQ(frame->view->ClientSize(), QSize(120, 80));
    EXPECT_EQ(frame->windowTitle(), "picture");
    delete frame;
}

TEST(PicFrame, APictureLargerThanTheScreenOpensWithinItsFreeAreaAndScrolls)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // At least three times the free width and twice its height, so the picture can never fit.
    const QSize image(area.width() * 3 + 7, area.height() * 2 + 5);
    QPointer<CPicFrame> frame = open_picture(image.width(), image.height());
    ASSERT_TRUE(frame->isVisible());
    EXPECT_TRUE(area.contains(frame->frameGeometry()))
        << frame->frameGeometry().width() << "x" << frame->frameGeometry().height();
    // The picture keeps its own size; the view scrolls over it.
    EXPECT_EQ(frame->view->DisplaySize(), image);
    EXPECT_GT(frame->view->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(frame->view->verticalScrollBar()->maximum(), 0);
    // At zoom 1 the horizontal range is exactly the part of the picture that does not fit: image
    // width minus client width.
    EXPECT_EQ(frame->view->horizontalScrollBar()->maximum(),
              image.width() - frame->view->ClientSize().width());
    delete frame;
}

TEST(PicFrame, EachNewViewerIsOffsetFromTheLast)
{
    std::vector<QPointer<CPicFrame>> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(open_picture(120, 80));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_TRUE(area.contains(frames[i]->frameGeometry())) << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(frames[i]->pos(), frames[j]->pos()) << i << " " << j;
    }
    // Moved on down and to the right.
    EXPECT_GT(frames[1]->pos().x(), frames[0]->pos().x());
    EXPECT_GT(frames[1]->pos().y(), frames[0]->pos().y());
    for (auto& frame : frames)
        delete frame;
}

TEST(PicFrame, ZoomsChangeTheDisplaySize)
{
    CPicFrame* frame = open_picture(15, 16);
    // An eighth of 15x16 gives 1x2. 15/8 = 1.875 becoming 1 shows that the division rounds down.
    run(frame, ID_PIC_EIGHTH);
    EXPECT_EQ(frame->view->DisplaySize(), QSize(1, 2));
    run(frame, ID_PIC_ZOOM_4X);
    // Four times 15x16 is 60x64, computed from the image size rather than from the previous zoom.
    EXPECT_EQ(frame->view->DisplaySize(), QSize(60, 64));
    run(frame, ID_PIC_NORMAL);
    EXPECT_EQ(frame->view->DisplaySize(), QSize(15, 16));
    delete frame;
}

// The colour the viewer shows at a client point.
QColor shown_at(CPicFrame* frame, QPoint at)
{
    // Renders the viewport as it is now, so the colours come from the view's own painting.
    const QImage image = frame->view->viewport()->grab().toImage();
    return image.pixelColor(at);
}

TEST(PicFrame, PaintingShowsTheImageAtItsZoom)
{
    CPicFrame* frame = open_picture(20, 10);
    // Three bytes per pixel, so pixel (5,3) starts at byte 15 of row 3.
    const uint8_t* px = frame->bitmap->Row(3) + 3 * 5;  // pixel (5, 3): blue, green, red
    const QColor expected(px[2], px[1], px[0]);
    EXPECT_EQ(shown_at(frame, QPoint(5, 3)), expected);
    frame->resize(200, 200);
    run(frame, ID_PIC_ZOOM_2X);
    // At 2x, image pixel (5,3) covers client pixels (10,6) to (11,7), so both corners show its
    // colour.
    EXPECT_EQ(shown_at(frame, QPoint(10, 6)), expected);
    EXPECT_EQ(shown_at(frame, QPoint(11, 7)), expected);
    // The image changed inside a rectangle: shown after the update.
    uint8_t* changed = frame->bitmap->Row(3) + 3 * 5;
    changed[0] = 1;
    changed[1] = 2;
    changed[2] = 3;
    // Only the rectangle from (5,3) to (6,4), covering that one pixel, is reported as changed.
    frame->sink.UpdateRect(Rect{5, 3, 6, 4});
    // The bytes 1,2,3 are stored blue first, so they read back as red 3, green 2, blue 1.
    EXPECT_EQ(shown_at(frame, QPoint(10, 6)), QColor(3, 2, 1));
    delete frame;
}

TEST(PicFrame, FitsFollowTheClientArea)
{
    CPicFrame* frame = open_picture(200, 100);
    frame->resize(300, 300);
    QApplication::processEvents();
    const QSize client = frame->view->ClientSize();
    run(frame, ID_PIC_FIT_WIDTH);
    EXPECT_EQ(frame->view->DisplaySize().width(), frame->view->ClientSize().width());
    // The height is scaled to the client width and rounded: a width of 281 gives (28100 + 100) /
    // 200 = 141.
    EXPECT_EQ(frame->view->DisplaySize().height(),
              (100 * frame->view->ClientSize().width() + 100) / 200);
    run(frame, ID_PIC_FIT_BOTH);
    // Compared with the client size measured before the fits. Fit both sets each side on its own,
    // so the shape is not kept.
    EXPECT_EQ(frame->view->DisplaySize(), client);  // distorted to the client's shape
    run(frame, ID_PIC_FIT_HEIGHT);
    EXPECT_EQ(frame->view->DisplaySize().height(), frame->view->ClientSize().height());
    delete frame;
}

TEST(PicFrame, ScrollingKeysMoveByLinesAndPages)
{
    CPicFrame* frame = open_picture(100, 100);
    run(frame, ID_PIC_ZOOM_4X);
    QScrollBar* h = frame->view->horizontalScrollBar();
    QScrollBar* v = frame->view->verticalScrollBar();
    ASSERT_GT(h->maximum(), 0);
    QTest::keyClick(frame->view, Qt::Key_Right);
    // An arrow moves one line, Ctrl+arrow one page, and PageDown moves one page vertically.
    EXPECT_EQ(h->value(), h->singleStep());
    QTest::keyClick(frame->view, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(h->value(), h->singleStep() + h->pageStep());
    QTest::keyClick(frame->view, Qt::Key_PageDown);
    EXPECT_EQ(v->value(), v->pageStep());
    QTest::keyClick(frame->view, Qt::Key_PageUp, Qt::ShiftModifier);
    // Shift+PageUp pages horizontally, undoing only the Ctrl+Right page and leaving the single
    // line step.
    EXPECT_EQ(h->value(), h->singleStep());
    QTest::keyClick(frame->view, Qt::Key_Up);
    EXPECT_EQ(v->value(), v->pageStep() - v->singleStep());
    delete frame;
}

TEST(PicFrame, SizeToFitMakesTheClientAreaTheDisplaySize)
{
    CPicFrame* frame = open_picture(60, 40);
    frame->resize(300, 200);
    run(frame, ID_PIC_SIZE_TO_FIT);
    // The window is resized so the client area equals the display size: 60x40 at zoom 1 and 120x80
    // at zoom 2.
    EXPECT_EQ(frame->view->ClientSize(), QSize(60, 40));
    run(frame, ID_PIC_ZOOM_2X);
    run(frame, ID_PIC_SIZE_TO_FIT);
    EXPECT_EQ(frame->view->ClientSize(), QSize(120, 80));
    delete frame;
}

TEST(PicFrame, FitWidthWithoutClientWidthLeavesTheZoom)
{
    CPicFrame* frame = open_picture(50, 40);
    run(frame, ID_PIC_ZOOM_2X);
    // A zero-width client gives fit-width nothing to scale to, so the 2x display size of 100x80
    // must stay.
    frame->view->setFixedWidth(0);
    QApplication::processEvents();
    run(frame, ID_PIC_FIT_WIDTH);
    EXPECT_EQ(frame->view->DisplaySize(), QSize(100, 80));
    delete frame;
}

TEST(PicFrame, CloseOfAPictureClosesAndDeletes)
{
    QPointer<CPicFrame> frame = open_picture(10, 10);
    EXPECT_TRUE(enabled(frame, ID_PIC_SAVE_AS));
    EXPECT_FALSE(enabled(frame, ID_PIC_CANCEL));
    // A plain picture closes at once. Its deletion runs once the event loop has a turn.
    EXPECT_TRUE(frame->close());
    QApplication::processEvents();
    EXPECT_TRUE(frame.isNull());
}

// A viewer fed by a fake output. The frame does not own the image; the output frees it, or hands
// it over on a cancel.
struct RenderingViewer {
    FakeOutputList list;
    int deleted = 0;
    COffscreenBitmap* image = new COffscreenBitmap;
    QPointer<CPicFrame> frame = new CPicFrame;
    FakeRenderOutput* output = nullptr;

    explicit RenderingViewer(int closable)
    {
        fill_test_bitmap(image, 30, 20, 24);
        frame->bitmap = image;
        frame->renderOutputs = &list;
        frame->Create("Render Output", nullptr);
        // Made after Create, so the output holds a frame that already exists.
        output = new FakeRenderOutput(frame, image, &deleted);
        frame->renderOutput = output;
        frame->InitialUpdate();
        // Set after set-up. A value of 0 stands for an output that has not finished opening, as
        // the next test uses.
        frame->closable = closable;
    }
    ~RenderingViewer()
    {
        // If the output is still attached, it is detached and deleted. Not being cancelled, its
        // destructor ends the window and frees the image.
        if (frame && frame->renderOutput) {
            frame->renderOutput = nullptr;
            delete output;  // ends the window and frees the image
        }
        delete frame;
    }
};

TEST(PicFrame, CloseBeforeTheOutputFinishedOpeningDoesNothing)
{
    RenderingViewer v(0);
    MessageRecorder messages;
    // With `closable` 0 the close is refused silently: no question asked and the output is kept.
    EXPECT_FALSE(v.frame->close());
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_EQ(v.deleted, 0);
}

TEST(PicFrame, AnsweringNoLeavesTheRenderRunning)
{
    RenderingViewer v(1);
    MessageRecorder messages;
    messages.answer(ANSWER_NO);
    // No refuses the close and keeps the render and its output.
    EXPECT_FALSE(v.frame->close());
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), "Cancel rendering in progress ?");
    EXPECT_EQ(messages.messages()[0].caption, "Solvane");
    EXPECT_EQ(messages.messages()[0].buttons, MESSAGE_YES_NO);
    EXPECT_EQ(messages.messages()[0].default_button, 1);
    EXPECT_EQ(v.deleted, 0);
    EXPECT_NE(v.frame->renderOutput, nullptr);

    // The default answer of the question is No as well.
    run(v.frame, ID_PIC_CANCEL);
    EXPECT_EQ(v.deleted, 0);
}

TEST(PicFrame, YesFromCloseEndsTheOutputAndTheWindowLater)
{
    RenderingViewer v(1);
    EXPECT_FALSE(enabled(v.frame, ID_PIC_SAVE_AS));
    EXPECT_TRUE(enabled(v.frame, ID_PIC_CANCEL));
    MessageRecorder messages;
    messages.answer(ANSWER_YES);
    // Yes ends the output once and removes it from the list of outputs.
    v.frame->close();
    EXPECT_EQ(v.deleted, 1);
    ASSERT_EQ(v.list.removed.size(), 1u);
    EXPECT_EQ(v.list.removed[0], v.output);
    // Ended from its own handler: deleted once control is back in the loop.
    ASSERT_FALSE(v.frame.isNull());
    // The window is hidden now but only deleted when the deferred deletes run.
    EXPECT_FALSE(v.frame->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v.frame.isNull());
}

TEST(PicFrame, YesFromCancelKeepsTheWindowWithThePartialImage)
{
    RenderingViewer v(1);
    MessageRecorder messages;
    messages.answer(ANSWER_YES);
    run(v.frame, ID_PIC_CANCEL);
    EXPECT_EQ(v.deleted, 1);
    // Cancel marks the frame, so the output's destructor hands the image over instead of ending
    // the window.
    EXPECT_EQ(v.frame->cancelled, 1);
    EXPECT_EQ(v.frame->renderOutput, nullptr);
    EXPECT_EQ(v.frame->ownsBitmap, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(v.frame.isNull());
    // The window outlives the deferred deletes. With no render running, Save As is enabled and
    // Cancel is not.
    EXPECT_TRUE(v.frame->isVisible());
    EXPECT_TRUE(enabled(v.frame, ID_PIC_SAVE_AS));
    EXPECT_FALSE(enabled(v.frame, ID_PIC_CANCEL));
}

TEST(PicFrame, TheSinkSetsTheTitleAndRepaintsTheChangedRows)
{
    RenderingViewer v(1);
    v.frame->sink.SetTitle("Frame 3");
    EXPECT_EQ(v.frame->windowTitle(), "Frame 3");
    // A null title clears the caption instead of failing.
    v.frame->sink.SetTitle(nullptr);
    EXPECT_EQ(v.frame->windowTitle(), "");
    Rect rows{0, 5, 30, 9};
    v.frame->sink.UpdateRect(rows);  // paints at once without failing
    Rect outside{100, 100, 120, 120};
    // A rectangle wholly outside the 30x20 image must be tolerated.
    v.frame->sink.UpdateRect(outside);
}

TEST(PicFrame, SaveAsStartsFromTheRememberedChoiceAndKeepsTheNewOne)
{
    const std::string dir = scratch_dir("saveas");
    CPicFrame* frame = open_picture(9, 7);
    PictureSaveMemory memory;
    frame->saveMemory = &memory;
    OutputFileChoice seen;
    // Replaces the file dialog: it records the choice it was offered, then answers PNG at quality
    // 40.
    frame->chooseOutputFile = [&](QWidget*, OutputFileChoice& choice) {
        seen = choice;
        choice.fileName = dir + "/saved.png";
        choice.format = PICTURE_FORMAT_PNG;
        choice.quality = 40;
        return true;
    };
    run(frame, ID_PIC_SAVE_AS);
    // The starting format and quality come from the fresh memory, since nothing has been saved
    // yet.
    EXPECT_EQ(seen.format, 6);
    EXPECT_EQ(seen.quality, 2);
    EXPECT_EQ(memory.format, PICTURE_FORMAT_PNG);
    EXPECT_EQ(memory.quality, 40);
    COffscreenBitmap loaded;
    // The saved file is loaded back and must carry the frame's colours.
    ASSERT_EQ(load_picture(&loaded, (dir + "/saved.png").c_str(), nullptr, 1), 1);
    EXPECT_TRUE(same_colours(*frame->bitmap, loaded));
    // A cancelled dialog changes nothing.
    frame->chooseOutputFile = [](QWidget*, OutputFileChoice&) { return false; };
    run(frame, ID_PIC_SAVE_AS);
    EXPECT_EQ(memory.format, PICTURE_FORMAT_PNG);
    delete frame;
}

TEST(PicFrame, PlainSaveDialogGivesANameWithoutExtensionTheTypesExtension)
{
    // Only the first pattern gives a suffix. The *.jpeg and *.b1p patterns give none.
    EXPECT_EQ(output_file_default_suffix("*.bmp"), "bmp");
    EXPECT_EQ(output_file_default_suffix("*.jpeg"), "");
    EXPECT_EQ(output_file_default_suffix("*.b1p"), "");
    const std::string dir = scratch_dir("plainsave");
    struct Case {
        const char* what;
        int format;       // the type the dialog starts at
        const char* type; // the type the user picks, or none
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"starting type", 6, nullptr, "out", "out.bmp"},
        {"picked type", 6, "CompuServe PNG 24 (*.png)", "out", "out.png"},
        {"own extension kept", 4, nullptr, "out.png", "out.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString typed = QString::fromStdString(dir + "/") + c.typed;
        // Runs once the modal dialog's own loop is running: it fills in the dialog and accepts it.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (c.type) {
                auto* combo = dialog->findChild<QComboBox*>("fileTypeCombo");
                ASSERT_NE(combo, nullptr);
                const int index = combo->findText(c.type);
                ASSERT_GE(index, 0);
                combo->setCurrentIndex(index);
                // setCurrentIndex alone does not emit the activated signals, so they are emitted
                // here as a user's pick would.
                emit combo->activated(index);
                emit combo->textActivated(combo->itemText(index));
            }
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(edit, nullptr);
            edit->setText(typed);
            // Accepted by name through the meta-object system, as a button press would.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        OutputFileChoice choice;
        choice.format = c.format;
        // The dialog starts at the format given here. Format 4 keeps the typed extension; format 6
        // with no pick adds .bmp.
        ASSERT_TRUE(choose_output_file_plain(nullptr, choice));
        EXPECT_EQ(choice.fileName, dir + "/" + c.expected);
    }
}

TEST(PicFrame, PopupMenuAndCaption)
{
    CPicFrame* frame = open_picture(40, 30);
    QMenu* menu = frame->PopupMenu();
    ASSERT_NE(menu, nullptr);
    frame->ShowPopupMenu(frame->mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    EXPECT_FALSE(frame->CaptionHidden());
    // Dragging the window is refused while the caption is shown.
    EXPECT_EQ(frame->TrackMove(QPoint(1, 1)), 0);  // moving needs the caption hidden
    run(frame, ID_PIC_HIDE_CAPTION);
    EXPECT_TRUE(frame->CaptionHidden());
    EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);
    CCmdUI ui(ID_PIC_HIDE_CAPTION);
    frame->OnCmdMsg(ID_PIC_HIDE_CAPTION, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    // A check of 1 means the menu item is ticked while the caption is hidden.
    EXPECT_EQ(ui.check, 1);
    run(frame, ID_PIC_HIDE_CAPTION);
    EXPECT_FALSE(frame->CaptionHidden());
    delete frame;
}

// A right click in the picture opens the popup menu centred across the
// click, its top at the click, as the panes' caption menu opens: with the
// caption shown and hidden, at a few places of the picture.
TEST(PicFrame, PopupMenuOpensCentredOnTheClick)
{
    QPointer<CPicFrame> frame = open_picture(160, 120);
    // High on the screen, so that the menu fits below the clicks.
    frame->move(frame->screen()->availableGeometry().topLeft() + QPoint(200, 10));
    QApplication::processEvents();
    QMenu* menu = frame->PopupMenu();
    ASSERT_NE(menu, nullptr);
    for (bool hidden : {false, true}) {
        if (hidden != frame->CaptionHidden())
            run(frame, ID_PIC_HIDE_CAPTION);
        QApplication::processEvents();
        QWidget* picture = frame->view->viewport();
        for (QPoint at : {QPoint(80, 20), QPoint(10, 5), QPoint(150, 40)}) {
            SCOPED_TRACE(std::string(hidden ? "caption hidden, " : "caption shown, ") + "at " +
                         std::to_string(at.x()) + "," + std::to_string(at.y()));
            const QPoint click = picture->mapToGlobal(at);
            QTest::mouseClick(picture, Qt::RightButton, Qt::NoModifier, at);
            ASSERT_TRUE(menu->isVisible());
            const QRect shown = menu->geometry();
            // Centred within one pixel, allowing for halving an odd width.
            EXPECT_LE(std::abs(shown.left() + shown.width() / 2 - click.x()), 1)
                << "menu from " << shown.left() << " to " << shown.right() << ", click at "
                << click.x();
            // The menu's top is at the click itself.
            EXPECT_EQ(shown.top(), click.y());
            menu->hide();
        }
    }
    delete frame;
}

} // namespace
