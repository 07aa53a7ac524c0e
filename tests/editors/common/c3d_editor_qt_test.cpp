// The 3D editor base against a frame of the test's own: the transform tool's
// keys, the Zone Set and Recenter clicks, the popup from a toolbar layout,
// the interruption test on a scripted event queue, the view settings handed
// from one editor to the next, activation and the idle step.
#include "editors/common/c3d_editor.h"
#include "editors/common/c3d_editor_popup.h"
#include "editors/common/view_settings.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/keys.h"
#include "tests/editors/common/fake_editor_host.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>

namespace {

constexpr unsigned kIndicators[] = {0};

const EditorIdentity kDetail = {1, 131, 1000, 32776, kIndicators, 1, nullptr, 0};
const EditorIdentity kStage = {4, 129, 1004, 32780, kIndicators, 1, nullptr, 0};

class TestEditor : public C3DEditor {
public:
    explicit TestEditor(const EditorIdentity& identity = kDetail) : C3DEditor(identity)
    {
        editorKind = identity.kind;
    }
    void ScrollView(int vk) override { scrolled.push_back(vk); }
    void Recenter(QWidget*, int x, int y) override { recentred = {x, y}; }
    int RunBoxTracker(QWidget*, int, int, Rect* result) override
    {
        ++boxRuns;
        if (!boxAnswer)
            return 0;
        *result = boxRect;
        return 1;
    }
    int BeginTransformTool(const TransformToolStart& start) override
    {
        begun.push_back(start);
        return beginAnswer;
    }
    int TrackTransformTool(QWidget*, int, int) override { return 7; }
    void DisableCommand(unsigned id)
    {
        on_update(id, [](CCmdUI& ui) { ui.Enable(false); });
    }

    std::vector<int> scrolled;
    std::pair<int, int> recentred{-1, -1};
    int boxRuns = 0;
    int boxAnswer = 1;
    Rect boxRect{};
    std::vector<TransformToolStart> begun;
    int beginAnswer = 1;
};

// The fake frame with panes that are plain widgets, and toolbars.
class Host : public FakeEditorHost {
public:
    int PaneKindOf(const QWidget* window) const override
    {
        auto it = paneKinds.find(window);
        return it == paneKinds.end() ? -1 : it->second;
    }
    int ToolBarCount() const override { return int(bars.size()); }
    bool ToolBarButtons(int index, std::vector<uint16_t>& buttons, int& roles) const override
    {
        buttons = bars[index].first;
        roles = bars[index].second;
        return true;
    }
    void TrackPopupMenu(const std::vector<PopupItem>& items, QWidget*, int, int) override
    {
        popups.push_back(items);
    }
    std::map<const QWidget*, int> paneKinds;
    std::vector<std::pair<std::vector<uint16_t>, int>> bars;
    std::vector<std::vector<PopupItem>> popups;
};

struct ToolCase {
    int kind; // editor kind
    int pickMode;
    int constrain;
    int vk;
    int shift;
    int taken;
    int mode, axesOnly, local, groupMode;
};

TEST(TransformToolKeys, DecisionTable)
{
    const ToolCase cases[] = {
        {1, 1, 1, 'M', 0, 1, 1, 0, 0, 1}, // Constrain in Object mode moves the group
        {1, 1, 1, 'M', 1, 1, 1, 1, 1, 0}, // Shift: axes only, local, no group
        {1, 0, 1, 'R', 0, 1, 3, 0, 0, 0}, // group mode only in pick mode Object
        {1, 1, 0, 'R', 0, 1, 3, 0, 0, 0}, // and only with Constrain
        {1, 1, 1, 'S', 0, 1, 2, 0, 0, 0}, // Scale never groups
        {1, 4, 0, 'P', 0, 0, 0, 0, 0, 0}, // deformations need Groups or Object
        {1, 4, 0, 'M', 0, 1, 1, 0, 0, 0}, {1, 0, 0, 'T', 0, 1, 4, 0, 1, 0},
        {1, 1, 0, 'P', 0, 1, 5, 0, 1, 0}, {1, 1, 0, 'C', 0, 1, 6, 0, 1, 0},
        {1, 1, 0, 'B', 0, 1, 7, 0, 1, 0}, {1, 1, 0, 'E', 0, 1, 8, 0, 1, 0},
        {1, 1, 0, 'H', 1, 1, 9, 1, 1, 0}, {1, 11, 0, 'H', 0, 0, 0, 0, 0, 0},
        {4, 1, 0, 'M', 1, 1, 1, 0, 0, 0}, // Stage, Object: never axes only
        {4, 0, 0, 'S', 0, 1, 2, 0, 1, 0}, // Stage scales objects locally
        {4, 4, 0, 'S', 1, 1, 2, 1, 1, 0}, {4, 4, 0, 'S', 0, 1, 2, 0, 0, 0},
        {1, 1, 0, 'X', 0, 0, 0, 0, 0, 0}, {1, 1, 0, VK_LEFT, 0, 0, 0, 0, 0, 0},
    };
    for (const ToolCase& c : cases) {
        TestEditor editor(c.kind == 4 ? kStage : kDetail);
        editor.pick_mode = c.pickMode;
        editor.constrain = c.constrain;
        const std::string what = std::string(1, char(c.vk)) + " kind " + std::to_string(c.kind) +
                                 " pick " + std::to_string(c.pickMode) + " shift " +
                                 std::to_string(c.shift);
        EXPECT_EQ(editor.StartTransformTool(c.vk, c.shift), c.taken) << what;
        if (!c.taken) {
            EXPECT_TRUE(editor.begun.empty()) << what;
            continue;
        }
        ASSERT_EQ(editor.begun.size(), 1u) << what;
        const TransformToolStart& s = editor.begun[0];
        EXPECT_EQ(s.mode, c.mode) << what;
        EXPECT_EQ(s.axesOnly, c.axesOnly) << what;
        EXPECT_EQ(s.local, c.local) << what;
        EXPECT_EQ(s.groupMode, c.groupMode) << what;
        EXPECT_EQ(s.noDeformations, 0) << what;
        EXPECT_EQ(s.askUndo, 1) << what;
    }
}

TEST(TransformToolKeys, Refusals)
{
    TestEditor editor;
    editor.pick_mode = 1;
    // The key's command is disabled.
    editor.DisableCommand(ID_INTERACTIVE_MOVE);
    EXPECT_EQ(editor.StartTransformTool('M', 0), 0);
    EXPECT_TRUE(editor.begun.empty());
    // A tracker runs.
    int box = 0;
    editor.boxTracker = reinterpret_cast<CBoxTracker*>(&box);
    EXPECT_EQ(editor.StartTransformTool('R', 0), 0);
    editor.boxTracker = nullptr;
    // Another window holds the mouse.
    QWidget grabber;
    grabber.show();
    grabber.grabMouse();
    EXPECT_EQ(editor.StartTransformTool('R', 0), 0);
    grabber.releaseMouse();
    // A tool that fails to begin still takes the key.
    editor.beginAnswer = 0;
    EXPECT_EQ(editor.StartTransformTool('R', 0), 1);
    EXPECT_EQ(editor.begun.size(), 1u);
}

TEST(ZoneSet, Fractions)
{
    struct Case {
        Rect r;
        int w, h;
        double a;
        int ok;
        float want[4];
    } cases[] = {
        {{100, 50, 300, 250}, 400, 300, 1.0, 1, {0.25f, 0.75f, 0.25f, 0.25f}},
        {{0, 0, 200, 100}, 400, 300, 1.0, 1, {0.0f, 0.5f, 0.125f, 0.625f}},
        {{0, 0, 200, 100}, 400, 300, 2.0, 1, {0.0f, 0.5f, -0.25f, 0.75f}},
        {{10, 10, 10, 50}, 400, 300, 1.0, 0, {}},
        {{0, 0, 10, 10}, 0, 300, 1.0, 0, {}},
    };
    for (const Case& c : cases) {
        float out[4] = {9, 9, 9, 9};
        EXPECT_EQ(zone_from_rect(c.r, c.w, c.h, c.a, out), c.ok);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(out[i], c.ok ? c.want[i] : 9.0f) << i;
    }
}

TEST(ZoneSet, ClicksInThePanes)
{
    Host host;
    TestEditor editor;
    ASSERT_EQ(editor.Activate(host), 1);
    QWidget persp, front;
    persp.resize(400, 300);
    host.paneKinds = {{&persp, 0}, {&front, 1}};
    // Not from a pane: consumed and ignored.
    EXPECT_EQ(editor.OnLButtonDown(nullptr, 0, 0, 5, 5), 1);
    // Zone Set clicks in a flat pane fall through to the editor's picking.
    editor.zoneSetPending = 1;
    EXPECT_EQ(editor.OnLButtonDown(&front, 1, 0, 5, 5), 0);
    EXPECT_EQ(editor.zoneSetPending, 1);
    EXPECT_EQ(editor.boxRuns, 0);
    // A cancelled drag leaves the zone as it was.
    editor.boxAnswer = 0;
    EXPECT_EQ(editor.OnLButtonDown(&persp, 1, 0, 5, 5), 1);
    EXPECT_EQ(editor.zoneSetPending, 0);
    EXPECT_EQ(editor.zonePresent, 0);
    EXPECT_FLOAT_EQ(editor.zone[1], 1.0f);
    EXPECT_EQ(host.log.back(), "Message=null");
    // A finished drag sets the zone.
    editor.zoneSetPending = 1;
    editor.boxAnswer = 1;
    editor.boxRect = Rect{0, 0, 200, 100};
    EXPECT_EQ(editor.OnLButtonDown(&persp, 1, 0, 0, 0), 1);
    EXPECT_EQ(editor.zonePresent, 1);
    EXPECT_FLOAT_EQ(editor.zone[1], 0.5f);
    EXPECT_FLOAT_EQ(editor.zone[3], 0.625f);
    // Recenter takes the next click in any pane.
    editor.recenterPending = 1;
    EXPECT_EQ(editor.OnLButtonDown(&front, 1, 0, 12, 34), 1);
    EXPECT_EQ(editor.recentred, std::make_pair(12, 34));
    EXPECT_EQ(editor.recenterPending, 0);
    // Nothing pending and no tool: the editor's own handler picks.
    EXPECT_EQ(editor.OnLButtonDown(&front, 1, 0, 1, 1), 0);
    int tool = 0;
    editor.transformTool = reinterpret_cast<CTransformTool*>(&tool);
    EXPECT_EQ(editor.OnLButtonDown(&front, 1, 0, 1, 1), 7);
    editor.transformTool = nullptr;
    editor.Deactivate();
}

TEST(EditorKeys, ArrowsEscAndOthers)
{
    Host host;
    TestEditor editor;
    editor.Activate(host);
    EXPECT_EQ(editor.OnKeyDown(VK_UP, 1, 0), 1);
    EXPECT_EQ(editor.OnKeyDown(VK_RIGHT, 1, 0), 1);
    EXPECT_EQ(editor.scrolled, (std::vector<int>{VK_UP, VK_RIGHT}));
    EXPECT_EQ(editor.OnKeyDown(VK_ESCAPE, 1, 0), 0);
    EXPECT_EQ(editor.OnKeyDown('Q', 1, 0), 0);
    editor.recenterPending = 1;
    EXPECT_EQ(editor.HasPendingMode(), 1);
    host.log.clear();
    EXPECT_EQ(editor.OnKeyDown(VK_ESCAPE, 1, 0), 1);
    EXPECT_EQ(editor.HasPendingMode(), 0);
    EXPECT_EQ(host.log, (std::vector<std::string>{"Message=null"}));
    editor.Deactivate();
}

TEST(EditorPopup, ItemsFromAToolbarLayout)
{
    std::vector<uint16_t> buttons = {ID_INTERACTIVE_MOVE, 0, 1, ID_INTERACTIVE_ROTATE, 2};
    auto lookup = [](unsigned id) -> const char* {
        if (id == 1)
            return "no short name";
        if (id == 2)
            return nullptr;
        return command_prompt(id);
    };
    std::vector<PopupItem> items = build_popup_items(buttons, lookup);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, unsigned(ID_INTERACTIVE_MOVE));
    EXPECT_EQ(items[0].text, "Interactive:Move");
    EXPECT_EQ(items[1].id, 0u);
    EXPECT_EQ(items[2].text, "Interactive:Rotate");
}

TEST(EditorPopup, TheRightButtonChoosesTheLastBarOfThePickMode)
{
    Host host;
    TestEditor editor;
    editor.Activate(host);
    QWidget pane;
    host.bars = {
        {{ID_INTERACTIVE_MOVE, 0, ID_INTERACTIVE_ROTATE}, POPUP_OBJECT_MODES},
        {{ID_INTERACTIVE_SCALE}, POPUP_ELEMENT_MODES},
        {{ID_INTERACTIVE_TWIST}, POPUP_OBJECT_MODES},
    };
    editor.pick_mode = 0;
    EXPECT_EQ(editor.OnRButtonDown(&pane, 1, 0, 10, 10), 1);
    ASSERT_EQ(host.popups.size(), 1u);
    EXPECT_EQ(host.popups[0][0].text, "Interactive:Twist");
    editor.pick_mode = 4;
    EXPECT_EQ(editor.OnRButtonDown(&pane, 1, 0, 10, 10), 1);
    EXPECT_EQ(host.popups[1][0].text, "Interactive:Scale");
    // No bar for the mode: no menu.
    host.bars[1].second = 0;
    EXPECT_EQ(editor.OnRButtonDown(&pane, 1, 0, 10, 10), 0);
    EXPECT_EQ(host.popups.size(), 2u);
    editor.Deactivate();
    // Without a frame nothing.
    EXPECT_EQ(editor.OnRButtonDown(&pane, 1, 0, 10, 10), 0);
}

class KeyCounter : public QWidget {
public:
    int keys = 0;
    int clicks = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

TEST(CheckInterrupt, ScriptedEventQueue)
{
    TestEditor editor;
    KeyCounter w;
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(editor.CheckInterrupt(), 0);
    // A key held down repeats: no interruption.
    QApplication::postEvent(&w,
                            new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a", true));
    EXPECT_EQ(editor.CheckInterrupt(), 0);
    // A new key interrupts, and nobody else gets it.
    QApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b"));
    EXPECT_EQ(editor.CheckInterrupt(), 1);
    // So does a mouse button.
    QPointF at(3, 3);
    QApplication::postEvent(&w, new QMouseEvent(QEvent::MouseButtonPress, at, w.mapToGlobal(at),
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    EXPECT_EQ(editor.CheckInterrupt(), 1);
    QApplication::processEvents();
    EXPECT_EQ(w.keys, 0);
    EXPECT_EQ(w.clicks, 0);
    EXPECT_EQ(editor.CheckInterrupt(), 0);
}

TEST(ViewSettings, HandedFromOneEditorToTheNext)
{
    EditorSettings settings;
    Host host;
    {
        TestEditor first;
        first.StartFrom(settings);
        first.Activate(host);
        first.perspMode = PERSP_SHADED;
        first.gridSize = 35;
        first.gridOn = 0;
        first.showLines = 0;
        first.Deactivate();
    }
    // The shell makes the next editor before it leaves the current one:
    // each change is handed on at once.
    TestEditor current;
    current.StartFrom(settings);
    current.Activate(host);
    current.SetPerspMode(PERSP_SHADED);
    current.SetGridSize(35);
    TestEditor made(kStage);
    made.StartFrom(settings);
    EXPECT_EQ(made.perspMode, PERSP_SHADED);
    EXPECT_DOUBLE_EQ(made.gridSize, 35);
    current.SetGridSize(-1);
    current.SetPerspMode(9);
    EXPECT_DOUBLE_EQ(current.gridSize, 35);
    EXPECT_EQ(current.perspMode, PERSP_SHADED);
    current.Deactivate();
    TestEditor next(kStage);
    next.StartFrom(settings);
    EXPECT_EQ(next.perspMode, PERSP_SHADED);
    EXPECT_DOUBLE_EQ(next.gridSize, 35);
    EXPECT_EQ(next.gridOn, 0);
    EXPECT_EQ(next.showLines, 0);
    // A grid size that is not above zero is never handed on.
    next.gridSize = 0;
    next.HandOverViewSettings();
    EXPECT_DOUBLE_EQ(settings.handed.gridSize, 35);
    // An editor made without the switch's settings starts from the defaults
    // and hands nothing on.
    TestEditor loose;
    EXPECT_EQ(loose.perspMode, PERSP_EDIT);
    EXPECT_DOUBLE_EQ(loose.gridSize, EditorViewSettings{}.gridSize);
    loose.SetGridSize(50);
    loose.SetPerspMode(PERSP_COLOR);
    EXPECT_DOUBLE_EQ(settings.handed.gridSize, 35);
    EXPECT_EQ(settings.handed.perspMode, PERSP_SHADED);
}

TEST(ViewSettings, ANewEditorStartsFromTheSwitchsStartValues)
{
    EditorSettings settings;
    settings.start.spherePoints = 20;
    settings.start.groundPoints = 6;
    settings.start.groundSize = 250.0f;
    settings.start.scrollFraction = 0.25f;
    settings.start.colors.picked_priority = 3;
    TestEditor editor;
    editor.StartFrom(settings);
    EXPECT_EQ(editor.spherePoints, 20);
    EXPECT_EQ(editor.groundPoints, 6);
    EXPECT_FLOAT_EQ(editor.groundSize, 250.0f);
    EXPECT_FLOAT_EQ(editor.scrollFraction, 0.25f);
    EXPECT_EQ(editor.editorColors.picked_priority, 3);
}

TEST(Activation, FullRedrawAndAFrameShowingAnother)
{
    Host host;
    TestEditor editor;
    ASSERT_EQ(editor.Activate(host), 1);
    EXPECT_EQ(editor.editorKind, 1);
    EXPECT_EQ(editor.fullRedrawPending, 1);
    // No pane buffers: the tables are built, the panes not touched.
    EXPECT_EQ(editor.MapColors(), 0);
    EXPECT_EQ(editor.tables.overlay[0x40], rgb_quad(255, 255, 255));
    // The idle step redraws once, then wants no more time.
    EXPECT_EQ(editor.OnIdle(0), 1);
    EXPECT_EQ(editor.fullRedrawPending, 0);
    EXPECT_EQ(editor.OnIdle(1), 0);
    // The frame already shows the next editor: it is left alone.
    TestEditor other;
    host.editor = &other;
    editor.Deactivate();
    EXPECT_EQ(host.log.back(), "RemoveEditor(other)");
    EXPECT_EQ(host.editor, &other);
    EXPECT_EQ(editor.Host(), nullptr);
}

} // namespace
