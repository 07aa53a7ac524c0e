/*
 * Drives a CQuadView through a FakeFrame and a FakeEditor that record what reaches them. The tests
 * check that the pane registers with its frame and shares one drawing state through the
 * stateOwnerSlot. They also check that it sizes its buffer to the client area minus the caption
 * strip and paints through the colour table. Mouse and key input must reach the editor in the
 * editor's terms, while caption clicks go to the frame. The fixture builds a 71 x 40 pane and
 * waits until it is exposed, so geometry checks see a laid-out widget. Other tests cover the
 * caption menu table, CGenericEditor's defaults and update handlers, a single pane's sunken edge,
 * and a frame that deletes a pane from a posted command.
 */
#include "app/views/quad_view.h"
#include "editors/common/generic_editor.h"
#include "platform/ui/key_input.h"
#include "tests/editors/common/fake_editor_host.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One recorded editor call. Keyboard calls store the key or character in x and the repeat count in
// fromPane, and leave window null.
struct Call {
    std::string what;
    QWidget* window = nullptr;
    int fromPane = 0, flags = 0, x = 0, y = 0;
};

class FakeEditor : public CGenericEditor {
public:
    // Appends the call and returns 1, so every recorded handler reports its event as handled.
    int record(const char* what, QWidget* w, int fromPane, int flags, int x, int y)
    {
        calls.push_back(Call{what, w, fromPane, flags, x, y});
        return 1;
    }
    int OnLButtonDown(QWidget* w, int p, int f, int x, int y) override
    {
        return record("LDown", w, p, f, x, y);
    }
    int OnLButtonUp(QWidget* w, int p, int f, int x, int y) override
    {
        return record("LUp", w, p, f, x, y);
    }
    int OnLButtonDblClk(QWidget* w, int p, int f, int x, int y) override
    {
        return record("LDbl", w, p, f, x, y);
    }
    int OnRButtonDown(QWidget* w, int p, int f, int x, int y) override
    {
        return record("RDown", w, p, f, x, y);
    }
    int OnRButtonUp(QWidget* w, int p, int f, int x, int y) override
    {
        return record("RUp", w, p, f, x, y);
    }
    int OnMouseMove(QWidget* w, int p, int f, int x, int y) override
    {
        return record("Move", w, p, f, x, y);
    }
    int OnKeyDown(int vk, int repeat, int flags) override
    {
        return record("KeyDown", nullptr, repeat, flags, vk, 0);
    }
    int OnKeyUp(int vk, int repeat, int flags) override
    {
        return record("KeyUp", nullptr, repeat, flags, vk, 0);
    }
    int OnChar(int c, int repeat, int flags) override
    {
        return record("Char", nullptr, repeat, flags, c, 0);
    }
    void OnCancelMode(QWidget* w) override { record("Cancel", w, 0, 0, 0, 0); }
    std::vector<Call> calls;
};

// Frame double. It hands out its PaneViewSetup, records registrations, pane commands, posted
// commands and the current pane kind, and offers shown as the frame's editor.
class FakeFrame : public CPaneFrame {
public:
    const PaneViewSetup* PaneViewData() const override { return &view; }
    void RegisterPane(CQuadView* pane) override { registered.push_back(pane); }
    // Deactivates the previous pane before activating the new one, so only the latest pane was
    // last told OnActivateView(1). pane must not be null.
    void SetActivePane(CQuadView* pane) override
    {
        if (activePane)
            activePane->OnActivateView(0);
        activePane = pane;
        pane->OnActivateView(1);
    }
    void SetCurrentPaneKind(int kind) override { currentKind = kind; }
    void OnPaneCommand(unsigned id) override { paneCommands.push_back(id); }
    void PostCommand(unsigned id) override { commands.push_back(id); }
    // Returns shown, which WithoutAnEditorTheFramesOneIsUsed sets to check the pane's fallback to
    // the frame's editor.
    CGenericEditor* Editor() const override { return shown; }

    PaneViewSetup view;
    CGenericEditor* shown = nullptr;
    std::vector<CQuadView*> registered;
    CQuadView* activePane = nullptr;
    int currentKind = -1;
    std::vector<unsigned> paneCommands;
    std::vector<unsigned> commands;
};

class QuadViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each index gets a distinct entry (green is 255 - i), so a pixel read back from a
        // screenshot identifies the buffer value that produced it.
        for (int i = 0; i < 256; ++i)
            colors[i] = RgbQuad{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0};
        info.frame = &frame;
        info.editor = &editor;
        info.kind = PANE_FRONT;
        info.childId = 0xE910;
        info.bufferColors = colors;
        // The first pane built with this slot stores its own buffer in stateOwner. Later panes
        // built from the same info take that buffer as their state owner.
        info.stateOwnerSlot = &stateOwner;
        info.counter = &counter;
        view = std::make_unique<CQuadView>(info);
        // 71 wide gives 60 buffer columns plus the 11-pixel caption strip checked in
        // BufferFollowsTheClientSize.
        view->resize(71, 40);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // Members are destroyed in reverse order, so view goes first and never outlives the colour
    // table, editor, frame or counter it points to.
    RgbQuad colors[256];
    FakeEditor editor;
    FakeFrame frame;
    CDisplayBuffer* stateOwner = nullptr;
    PrimitiveCounter counter;
    QuadViewCreateInfo info;
    std::unique_ptr<CQuadView> view;
};

TEST_F(QuadViewTest, CreationRegistersThePaneAndSharesTheDrawingState)
{
    ASSERT_EQ(frame.registered.size(), 1u);
    EXPECT_EQ(frame.registered[0], view.get());
    EXPECT_EQ(stateOwner, &view->buffer());
    // second finds the slot already filled and shares the first pane's state, so a colour set
    // through it shows in view's state.
    CQuadView second(info);
    EXPECT_EQ(second.buffer().stateOwner, &view->buffer());
    second.buffer().SetColor(42);
    EXPECT_EQ(view->buffer().state.color, 42);
}

TEST_F(QuadViewTest, BufferFollowsTheClientSize)
{
    EXPECT_EQ(view->captionWidth(), 11);
    EXPECT_EQ(view->buffer().Width(), 60);
    EXPECT_EQ(view->buffer().Height(), 40);
    EXPECT_TRUE(rect_equal(view->canvas().clientRect, Rect{0, 0, 60, 40}));
    // After the resize the buffer is 100 - 11 = 89 wide, and it keeps the full height of 30.
    view->resize(100, 30);
    QApplication::processEvents();
    EXPECT_EQ(view->buffer().Width(), 89);
    EXPECT_EQ(view->buffer().Height(), 30);
    EXPECT_EQ(caption_strip_width(8), 8); // a narrow pane is all caption
    EXPECT_EQ(caption_strip_width(11), 11);
    // The strip is capped at 11 pixels: a width of 8 gives 8, and 300 gives 11.
    EXPECT_EQ(caption_strip_width(300), 11);
}

TEST_F(QuadViewTest, SinglePaneTellsTheEditorAroundAResize)
{
    std::vector<std::string> order;
    // With the slot cleared, this pane neither joins nor takes over the fixture pane's drawing
    // state.
    info.single = 1;
    info.stateOwnerSlot = nullptr;
    info.hooks.viewsResizing = [&] { order.push_back("resizing"); };
    info.hooks.viewsResized = [&] { order.push_back("resized"); };
    CQuadView single(info);
    single.resize(50, 50);
    single.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&single));
    // Showing the window may resize it more than once, so only the first pair of hook calls is
    // checked for order.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "resizing");
    EXPECT_EQ(order[1], "resized");
}

TEST_F(QuadViewTest, PaintShowsTheBufferThroughItsColourTable)
{
    CDisplayBuffer& buf = view->buffer();
    // The value x * 4 + y wraps in uint8_t (59 * 4 + 39 = 275 becomes 19), and it varies along
    // both axes.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            buf.pixels[y * buf.Stride() + x] = uint8_t(x * 4 + y);
    view->repaint();
    QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.width(), 71);
    // Buffer pixels map one to one from the widget's top-left. Sampling every third row and fifth
    // column keeps the check short.
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 60; x += 5) {
            const RgbQuad& c = colors[uint8_t(x * 4 + y)];
            ASSERT_EQ(shot.pixel(x, y), qRgb(c.red, c.green, c.blue)) << x << "," << y;
        }
    // With a backdrop on, the composite is shown instead.
    ASSERT_TRUE(view->SetBackdrop(nullptr, colors));
    // Only the composite's first pixel is set. The test expects (1, 0) to show colour 0, so the
    // rest of the composite starts at zero.
    view->canvas().compositeBuffer->pixels[0] = 9;
    view->repaint();
    shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.pixel(0, 0), qRgb(colors[9].red, colors[9].green, colors[9].blue));
    EXPECT_EQ(shot.pixel(1, 0), qRgb(colors[0].red, colors[0].green, colors[0].blue));
    view->ClearBackdrop();
    // ClearBackdrop drops the composite and leaves the pointer null.
    EXPECT_EQ(view->canvas().compositeBuffer, nullptr);
}

TEST_F(QuadViewTest, AClickReachesTheEditorInItsOwnTerms)
{
    // With Shift held, the press reports MK_LBUTTON | MK_SHIFT but the release only MK_SHIFT,
    // because the left button is no longer down after it.
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(12, 21));
    // Moves may be recorded before the click, so the press and release are taken as the last two
    // calls.
    ASSERT_GE(editor.calls.size(), 2u);
    const Call& down = editor.calls[editor.calls.size() - 2];
    const Call& up = editor.calls.back();
    EXPECT_EQ(down.what, "LDown");
    EXPECT_EQ(down.window, view.get());
    EXPECT_EQ(down.fromPane, 1);
    EXPECT_EQ(down.flags, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(down.x, 12);
    EXPECT_EQ(down.y, 21);
    EXPECT_EQ(up.what, "LUp");
    EXPECT_EQ(up.flags, MK_SHIFT);

    editor.calls.clear();
    QTest::mouseClick(view.get(), Qt::RightButton, Qt::NoModifier, QPoint(30, 5));
    ASSERT_EQ(editor.calls.size(), 2u);
    EXPECT_EQ(editor.calls[0].what, "RDown");
    EXPECT_EQ(editor.calls[0].flags, MK_RBUTTON);
    EXPECT_EQ(editor.calls[1].what, "RUp");

    editor.calls.clear();
    // A double click also yields presses and releases. The loop only requires that some LDbl
    // arrives with MK_LBUTTON | MK_CONTROL.
    QTest::mouseDClick(view.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(3, 4));
    bool dbl = false;
    for (const Call& c : editor.calls)
        if (c.what == "LDbl") {
            dbl = true;
            EXPECT_EQ(c.flags, MK_LBUTTON | MK_CONTROL);
        }
    EXPECT_TRUE(dbl);

    editor.calls.clear();
    QTest::mouseMove(view.get(), QPoint(20, 30));
    ASSERT_FALSE(editor.calls.empty());
    EXPECT_EQ(editor.calls.back().what, "Move");
    EXPECT_EQ(editor.calls.back().x, 20);
}

TEST_F(QuadViewTest, KeysReachTheEditorAsVirtualKeysAndCharacters)
{
    // Key_A arrives as the virtual key 'A' on press, then the character 'a', then the key up:
    // exactly three calls.
    QTest::keyClick(view.get(), Qt::Key_A);
    ASSERT_EQ(editor.calls.size(), 3u);
    EXPECT_EQ(editor.calls[0].what, "KeyDown");
    EXPECT_EQ(editor.calls[0].x, 'A');
    EXPECT_EQ(editor.calls[1].what, "Char");
    EXPECT_EQ(editor.calls[1].x, 'a');
    EXPECT_EQ(editor.calls[2].what, "KeyUp");
    editor.calls.clear();
    QTest::keyClick(view.get(), Qt::Key_Left);
    ASSERT_GE(editor.calls.size(), 1u);
    // A key with no printable character still arrives as its virtual key code first.
    EXPECT_EQ(editor.calls[0].x, VK_LEFT);
}

TEST_F(QuadViewTest, CaptionClicksGoToTheFrameNotTheEditor)
{
    // x = 65 lies in the caption strip, which covers columns 60 to 70 of the 71-wide pane.
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(65, 10));
    // At most a move may reach the editor. The press itself makes this pane the frame's active
    // pane and sets the frame's current kind to the pane's.
    EXPECT_TRUE(editor.calls.empty() || editor.calls.back().what == "Move");
    EXPECT_EQ(frame.activePane, view.get());
    EXPECT_EQ(view->active(), 1);
    EXPECT_EQ(frame.currentKind, PANE_FRONT);
    QTest::mouseDClick(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(65, 10));
    // The caption double click sends exactly one pane command to the frame and sends the editor
    // nothing but moves.
    ASSERT_EQ(frame.paneCommands.size(), 1u);
    EXPECT_EQ(frame.paneCommands[0], 0x110u);
    for (const Call& c : editor.calls)
        EXPECT_EQ(c.what, "Move");
}

TEST_F(QuadViewTest, LostMouseIsACancelMode)
{
    // Losing the mouse grab reaches the editor as OnCancelMode, with the pane as its window.
    QEvent ungrab(QEvent::UngrabMouse);
    QApplication::sendEvent(view.get(), &ungrab);
    ASSERT_FALSE(editor.calls.empty());
    EXPECT_EQ(editor.calls.back().what, "Cancel");
    EXPECT_EQ(editor.calls.back().window, view.get());
}

TEST_F(QuadViewTest, WithoutAnEditorTheFramesOneIsUsed)
{
    // With no editor in info, editor() asks the frame on each call, so it follows frame.shown as
    // that changes.
    info.editor = nullptr;
    info.stateOwnerSlot = nullptr;
    CQuadView pane(info);
    EXPECT_EQ(pane.editor(), nullptr);
    FakeEditor current;
    frame.shown = &current;
    EXPECT_EQ(pane.editor(), &current);
    // Reset before current is destroyed, so the frame is left holding no pointer to it.
    frame.shown = nullptr;
}

TEST(PaneMenu, TableOfTheCaptionMenu)
{
    // The caption menu holds one popup of six items: four pane kinds, a separator, then Quad.
    const MenuTable& t = pane_menu_table();
    EXPECT_EQ(t.id, 135u);
    ASSERT_EQ(t.items.size(), 1u);
    const auto& items = t.items[0].items;
    ASSERT_EQ(items.size(), 6u);
    const struct {
        unsigned id;
        const char* text;
    } expected[] = {{514, "Front"}, {515, "Right"}, {516, "Top"}, {517, "Persp"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i].id, expected[i].id);
        EXPECT_EQ(items[i].text, expected[i].text);
    }
    EXPECT_EQ(items[4].kind, MenuItem::SEPARATOR);
    EXPECT_EQ(items[5].id, 513u);
    EXPECT_EQ(items[5].text, "Quad");
}

TEST(GenericEditor, DefaultsAreHarmless)
{
    CGenericEditor e;
    EXPECT_EQ(e.pendingFirstIdle, 0);
    FakeEditorHost host;
    EXPECT_EQ(e.Host(), nullptr);
    // Activate returns 1 and stores the host, which Deactivate later clears.
    EXPECT_EQ(e.Activate(host), 1);
    EXPECT_EQ(e.Host(), &host);
    EXPECT_EQ(e.CanClose(), 1);
    EXPECT_EQ(e.OnFirstIdle(), 0);
    EXPECT_EQ(e.OnIdle(5), 0);
    EXPECT_EQ(e.OnKeyDown(27, 1, 0), 1);
    EXPECT_EQ(e.OnLButtonDown(nullptr, 0, 0, 1, 2), 1);
    EXPECT_EQ(e.OnMouseMove(nullptr, 1, 0, 1, 2), 1);
    EXPECT_EQ(e.IsCommandEnabled(40000), 1); // no update handler: enabled
    EXPECT_STREQ(e.GetRuntimeClass()->name, "CGenericEditor");
    // The runtime class's create makes a new editor on the heap, and the caller deletes it.
    CGenericEditor* made = CGenericEditor::classCGenericEditor.create();
    ASSERT_NE(made, nullptr);
    delete made;
    // Leaving takes the editor out of the frame that shows it, and only
    // out of that one.
    host.editor = &e;
    e.Deactivate();
    EXPECT_EQ(host.log, (std::vector<std::string>{"RemoveEditor"}));
    EXPECT_EQ(host.editor, nullptr);
    EXPECT_EQ(e.Host(), nullptr);
    e.Deactivate();
    EXPECT_EQ(host.log.size(), 1u);
}

class GatedEditor : public CGenericEditor {
public:
    GatedEditor()
    {
        // Disables 41000 through its update handler. A command with no handler stays enabled, as
        // the next test checks.
        on_update(41000, [](CCmdUI& ui) { ui.Enable(false); });
    }
};

TEST(GenericEditor, IsCommandEnabledAsksTheUpdateHandler)
{
    GatedEditor e;
    EXPECT_EQ(e.IsCommandEnabled(41000), 0);
    EXPECT_EQ(e.IsCommandEnabled(41001), 1);
}

} // namespace

namespace {

TEST(SinglePane, SunkenEdgeMovesTheClientArea)
{
    FakeEditor editor;
    QuadViewCreateInfo info;
    info.editor = &editor;
    info.kind = PANE_TOP;
    info.single = 1;
    CQuadView pane(info);
    pane.resize(75, 44);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    // The sunken edge is 2 pixels on each side: 75 - 4 - 11 caption = 60 columns, and 44 - 4 = 40
    // rows.
    EXPECT_EQ(pane.borderWidth(), 2);
    EXPECT_EQ(pane.buffer().Width(), 75 - 4 - 11);
    EXPECT_EQ(pane.buffer().Height(), 40);
    QTest::mouseClick(&pane, Qt::LeftButton, Qt::NoModifier, QPoint(12, 21));
    ASSERT_FALSE(editor.calls.empty());
    const Call& up = editor.calls.back();
    EXPECT_EQ(up.what, "LUp");
    // Editor coordinates are relative to the area inside the edge, so the click at (12, 21)
    // arrives as (10, 19).
    EXPECT_EQ(up.x, 10);
    EXPECT_EQ(up.y, 19);
    editor.calls.clear();
    QTest::mouseClick(&pane, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1)); // on the edge
    for (const Call& c : editor.calls)
        EXPECT_EQ(c.what, "Move");
    // The buffer is shown inside the edge.
    CDisplayBuffer& buf = pane.buffer();
    // Every buffer byte is set to 200. The client area's corners are then (2, 2) and (2 + 60 - 1,
    // 2 + 40 - 1) = (61, 41), while (0, 0) lies on the edge.
    memset(buf.pixels, 200, size_t(buf.Stride()) * buf.height);
    pane.repaint();
    QImage shot = pane.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.pixel(2, 2), qRgb(200, 200, 200));
    EXPECT_EQ(shot.pixel(61, 41), qRgb(200, 200, 200));
    EXPECT_NE(shot.pixel(0, 0), qRgb(200, 200, 200));
}

} // namespace

namespace {

// A pane whose menu answers at once, for a frame that rebuilds its panes.
class AnsweringPane : public CQuadView {
public:
    AnsweringPane(const QuadViewCreateInfo& info, unsigned answer)
        : CQuadView(info), answer_(answer)
    {
    }

protected:
    // Returns the fixed answer instead of showing a menu, so no user input is needed.
    unsigned RunPaneMenu(const QPoint&) override { return answer_; }

private:
    unsigned answer_;
};

// A frame that, like the real one, replaces its panes when the layout
// changes: the command the pane's menu posted runs from the event loop and
// deletes the pane that asked.
class RebuildingFrame : public FakeFrame {
public:
    // Records the command, then deletes the pane from a zero-delay timer, as a rebuilt layout
    // would. Because pane is the timer's context, the call is dropped if the pane is already gone.
    void PostCommand(unsigned id) override
    {
        FakeFrame::PostCommand(id);
        QTimer::singleShot(0, pane, [this] {
            delete pane;
            pane = nullptr;
        });
    }
    CQuadView* pane = nullptr;
};

TEST(PaneLayoutChange, ThePaneMenusCommandRunsAfterThePanesHandler)
{
    FakeEditor editor;
    RebuildingFrame frame;
    QuadViewCreateInfo info;
    info.frame = &frame;
    info.editor = &editor;
    info.kind = PANE_FRONT;
    info.childId = 0xE910;
    QWidget window;
    window.resize(80, 50);
    // Heap-allocated and parented to window, so the frame's timer can delete it. Otherwise window
    // deletes it when it is destroyed.
    auto* pane = new AnsweringPane(info, ID_VIEW_TOP);
    pane->setParent(&window);
    pane->resize(80, 50);
    frame.pane = pane;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The right button on the caption: the menu's command is handed to the
    // frame, and the pane is still there when the press has been handled.
    QTest::mousePress(pane, Qt::RightButton, Qt::NoModifier, QPoint(75, 10));
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0], unsigned(ID_VIEW_TOP));
    // The deletion waits for the event loop, so the pane still exists after its own press handler
    // returns.
    EXPECT_EQ(frame.pane, pane);
    // The release is also delivered before any event processing, while the pane is alive.
    QTest::mouseRelease(pane, Qt::RightButton, Qt::NoModifier, QPoint(75, 10));
    // The event loop runs the command, which replaces the pane.
    QApplication::processEvents();
    // Processing events runs the timer, which deletes the pane and clears the frame's pointer.
    EXPECT_EQ(frame.pane, nullptr);
}

} // namespace
