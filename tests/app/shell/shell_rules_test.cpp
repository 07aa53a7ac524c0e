// Editor switching, the idle order, render outputs in turn, the view scale,
// the split fractions and the menu key names: plain rules, no windows.
#include "app/shell/app_palette.h"
#include "app/shell/editor_switch.h"
#include "app/shell/frame_3d.h"
#include "app/shell/menu_key_names.h"
#include "app/shell/num_lock.h"
#include "app/shell/queued_render_output.h"
#include "app/shell/render_output_queue.h"
#include "app/shell/splitter_layout.h"
#include "app/shell/window_on_screen.h"
#include "editors/common/view_settings.h"
#include "fake_editor.h"
#include "platform/ui/keys.h"
#include "platform/ui/resource_tables.h"
#include "tests/editors/common/fake_editor_host.h"

#include <QPoint>
#include <QWidget>
#include <QRect>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

// Scripts the factories hand to each new FakeEditor. SetUp points both at the fixture's one
// script, and a test may point g_new elsewhere to keep the new editor's log apart.
FakeEditorScript* g_old = nullptr;
FakeEditorScript* g_new = nullptr;
// While this is true, create_new returns nullptr, so a switch meets a class whose creation fails.
// SetUp clears it, so it cannot carry into the next test.
bool g_creationFails = false;

CGenericEditor* create_old()
{
    return new FakeEditor(*g_old, "old");
}

CGenericEditor* create_new()
{
    return g_creationFails ? nullptr : new FakeEditor(*g_new, "new");
}

// Each class pairs a name with its factory. The switch calls the factory to make the editor, so
// these reach the scripts above only through the globals.
const EditorClass kOldClass = {"Old", create_old};
const EditorClass kNewClass = {"New", create_new};

// Both editors write into one log, so the order across them shows.
class EditorSwitchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_old = &script;
        g_new = &script;
        g_creationFails = false;
    }
    // An empty std::function may stand for destroyPlainView. The switch returns 1 on success and 0
    // when it keeps what was current.
    int switch_editor(const EditorClass* editorClass, const std::function<void()>& destroyPlainView)
    {
        return editors.Switch(editorClass, &host, destroyPlainView);
    }
    CGenericEditor* current_editor() const { return editors.Current(); }
    // Makes the old editor current, then clears the log.
    void StartWithOld()
    {
        ASSERT_EQ(switch_editor(&kOldClass, {}), 1);
        script.log.clear();
    }

    FakeEditorScript script;
    FakeEditorHost host;
    CEditorSwitch editors;
};

// With no editor yet, the plain-view callback runs exactly once. Activation is the only editor
// step, and no CanClose is asked because there is nothing to close.
TEST_F(EditorSwitchTest, FirstSwitchRemovesThePlainViewAndActivates)
{
    int plainViewGone = 0;
    EXPECT_EQ(switch_editor(&kOldClass, [&] { ++plainViewGone; }), 1);
    EXPECT_EQ(plainViewGone, 1);
    ASSERT_NE(current_editor(), nullptr);
    EXPECT_EQ(script.log, (std::vector<std::string>{"old.Activate"}));
}

TEST_F(EditorSwitchTest, NewEditorIsActivatedBeforeTheOldIsGivenUp)
{
    StartWithOld();
    int plainViewGone = 0;
    // An editor was current, so the plain view is not touched. The old editor is asked CanClose
    // first, and is deactivated and deleted only after the new one has activated.
    EXPECT_EQ(switch_editor(&kNewClass, [&] { ++plainViewGone; }), 1);
    EXPECT_EQ(plainViewGone, 0);
    EXPECT_EQ(script.log, (std::vector<std::string>{"old.CanClose", "new.Activate",
                                                    "old.Deactivate", "old.delete"}));
    EXPECT_EQ(static_cast<FakeEditor*>(current_editor())->Name(), "new");
}

TEST_F(EditorSwitchTest, EachNewEditorStartsFromTheSwitchsSettings)
{
    StartWithOld();
    // startedFrom records the settings object the fake was started from, and
    // settingsBeforeActivation whether that came before Activate. Both are reset so the second
    // switch is measured on its own.
    EXPECT_EQ(script.startedFrom, &editors.Settings());
    EXPECT_TRUE(script.settingsBeforeActivation);
    script.startedFrom = nullptr;
    script.settingsBeforeActivation = false;
    ASSERT_EQ(switch_editor(&kNewClass, {}), 1);
    EXPECT_EQ(script.startedFrom, &editors.Settings());
    EXPECT_TRUE(script.settingsBeforeActivation);
}

TEST_F(EditorSwitchTest, RefusedCloseChangesNothing)
{
    StartWithOld();
    CGenericEditor* old = current_editor();
    // With CanClose answering 0, the switch stops before any factory call: created stays at the 1
    // left by StartWithOld.
    script.canClose = 0;
    EXPECT_EQ(switch_editor(&kNewClass, {}), 0);
    EXPECT_EQ(current_editor(), old);
    EXPECT_EQ(script.log, (std::vector<std::string>{"old.CanClose"}));
    EXPECT_EQ(script.created, 1);
}

TEST_F(EditorSwitchTest, FailedCreationKeepsTheOldEditor)
{
    StartWithOld();
    CGenericEditor* old = current_editor();
    // Creation fails after the old editor has agreed to close, yet it is neither deactivated nor
    // deleted, so it stays current.
    g_creationFails = true;
    EXPECT_EQ(switch_editor(&kNewClass, {}), 0);
    EXPECT_EQ(current_editor(), old);
    EXPECT_EQ(script.log, (std::vector<std::string>{"old.CanClose"}));
}

TEST_F(EditorSwitchTest, RefusedActivationDeletesTheNewOneWithoutDeactivate)
{
    StartWithOld();
    CGenericEditor* old = current_editor();
    // A separate script keeps the new editor's log apart. Refusing activation has the new editor
    // deleted with no Deactivate, and the old editor is activated again.
    FakeEditorScript fresh;
    fresh.activate = 0;
    g_new = &fresh;
    EXPECT_EQ(switch_editor(&kNewClass, {}), 0);
    EXPECT_EQ(current_editor(), old);
    EXPECT_EQ(fresh.log, (std::vector<std::string>{"new.Activate", "new.delete"}));
    // The old editor comes back with its menu and panes.
    EXPECT_EQ(script.log, (std::vector<std::string>{"old.CanClose", "old.Activate"}));
}

TEST_F(EditorSwitchTest, RefusedFirstActivationLeavesNoEditor)
{
    script.activate = 0;
    EXPECT_EQ(switch_editor(&kOldClass, {}), 0);
    EXPECT_EQ(current_editor(), nullptr);
    EXPECT_EQ(script.deleted, 1);
}

TEST_F(EditorSwitchTest, NullClassLeavesNoEditor)
{
    StartWithOld();
    // A null class closes the current editor like any switch but makes none, and still counts as
    // success.
    EXPECT_EQ(switch_editor(nullptr, {}), 1);
    EXPECT_EQ(current_editor(), nullptr);
    EXPECT_EQ(script.log,
              (std::vector<std::string>{"old.CanClose", "old.Deactivate", "old.delete"}));

    int plainViewGone = 0;
    // With no editor current, even a null switch takes the plain view down.
    EXPECT_EQ(switch_editor(nullptr, [&] { ++plainViewGone; }), 1);
    EXPECT_EQ(plainViewGone, 1);
}

TEST_F(EditorSwitchTest, WithoutAFrameNoEditorIsMade)
{
    StartWithOld();
    CGenericEditor* old = current_editor();
    // Without a host the switch returns 0 before creating anything, though CanClose has already
    // been asked of the old editor.
    EXPECT_EQ(editors.Switch(&kNewClass, nullptr, {}), 0);
    EXPECT_EQ(current_editor(), old);
    EXPECT_EQ(script.created, 1);
    EXPECT_EQ(script.log, (std::vector<std::string>{"old.CanClose"}));
    // Leaving needs no frame.
    EXPECT_EQ(editors.Switch(nullptr, nullptr, {}), 1);
    EXPECT_EQ(current_editor(), nullptr);
}

TEST_F(EditorSwitchTest, EditorsActivateWithTheHostAndLeaveIt)
{
    StartWithOld();
    EXPECT_EQ(current_editor()->Host(), &host);
    // host.editor stands for the frame naming the old editor. Only the old editor's deactivation
    // calls RemoveEditor, which clears it.
    host.editor = current_editor();
    ASSERT_EQ(switch_editor(&kNewClass, {}), 1);
    EXPECT_EQ(current_editor()->Host(), &host);
    // The fake editors do not name themselves in the frame: the frame still
    // names the old one, which its deactivation takes out.
    EXPECT_EQ(host.log, (std::vector<std::string>{"RemoveEditor"}));
    EXPECT_EQ(host.editor, nullptr);
}

TEST_F(EditorSwitchTest, ClosingTheFrameAsksThenDeactivatesAndDeletes)
{
    // With no editor, leaving is allowed and Leave does nothing.
    EXPECT_EQ(editors.CanLeave(), 1);
    editors.Leave();
    StartWithOld();
    script.canClose = 0;
    EXPECT_EQ(editors.CanLeave(), 0);
    script.canClose = 1;
    EXPECT_EQ(editors.CanLeave(), 1);
    // Leave itself asks no more: the two CanClose entries in the log come from the two CanLeave
    // calls.
    editors.Leave();
    EXPECT_EQ(current_editor(), nullptr);
    EXPECT_EQ(script.log, (std::vector<std::string>{"old.CanClose", "old.CanClose",
                                                    "old.Deactivate", "old.delete"}));
    // Discarding deletes without a deactivation: the frame is gone.
    ASSERT_EQ(switch_editor(&kOldClass, {}), 1);
    script.log.clear();
    editors.Discard();
    EXPECT_EQ(current_editor(), nullptr);
    EXPECT_EQ(script.log, (std::vector<std::string>{"old.delete"}));
}

// An editor left while one of its nested loops runs is deactivated at once
// and deleted only once the loop has returned, whether a switch or the
// frame's closing leaves it.
TEST_F(EditorSwitchTest, AnEditorLeftInsideItsNestedLoopIsDeletedAfterIt)
{
    for (bool closing : {false, true}) {
        StartWithOld();
        CGenericEditor* old = current_editor();
        {
            // The NestedLoop guard marks the old editor as inside a loop for the length of the
            // scope. While the guard lives, DeleteLeftEditors skips the left editor, even though
            // WasLeft already reports it.
            CGenericEditor::NestedLoop loop(*old);
            if (closing)
                editors.Leave();
            else
                ASSERT_EQ(switch_editor(&kNewClass, {}), 1);
            EXPECT_EQ(old->WasLeft(), 1);
            editors.DeleteLeftEditors();
            EXPECT_EQ(script.deleted, 0);
        }
        // Only after the guard is destroyed does the next sweep delete the editor, once.
        editors.DeleteLeftEditors();
        EXPECT_EQ(script.deleted, 1);
        EXPECT_EQ(script.log.back(), "old.delete");
        editors.Discard();
        // Resetting the script in place keeps g_old and g_new pointing at the same object for the
        // second pass.
        script = FakeEditorScript{};
    }
}

// While a drag holds the mouse the editor is not left and not even asked.
TEST_F(EditorSwitchTest, NoEditorIsLeftDuringADrag)
{
    StartWithOld();
    CGenericEditor* old = current_editor();
    // The pane is shown so that grabMouse can make it the grabber; the assertion checks that the
    // grab took effect.
    QWidget pane;
    pane.show();
    pane.grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), &pane);
    EXPECT_EQ(editors.CanLeave(), 0);
    // The switch is refused before CanClose, so the log stays empty. After the release, the same
    // switch succeeds.
    EXPECT_EQ(switch_editor(&kNewClass, {}), 0);
    EXPECT_EQ(current_editor(), old);
    EXPECT_TRUE(script.log.empty());
    pane.releaseMouse();
    EXPECT_EQ(switch_editor(&kNewClass, {}), 1);
}

// A render output that counts its steps.
class CountingOutput : public CQueuedRenderOutput {
public:
    CountingOutput(std::vector<int>& steps, int id, int* deleted)
        : steps_(steps), id_(id), deleted_(deleted)
    {
    }
    ~CountingOutput() override { ++*deleted_; }
    void Step() override { steps_.push_back(id_); }

private:
    std::vector<int>& steps_;
    int id_;
    int* deleted_;
};

TEST(RenderOutputListTest, OutputsTakeTurns)
{
    std::vector<int> steps;
    int deleted = 0;
    CRenderOutputQueue list;
    // An empty queue reports 0, meaning nothing asks for more idle time; with outputs queued it
    // reports 1.
    EXPECT_EQ(list.StepRenderOutputs(), 0);

    auto* first = new CountingOutput(steps, 1, &deleted);
    list.Add(first);
    EXPECT_EQ(list.StepRenderOutputs(), 1);
    EXPECT_EQ(steps, (std::vector<int>{1}));

    list.Add(new CountingOutput(steps, 2, &deleted));
    list.Add(new CountingOutput(steps, 3, &deleted));
    for (int i = 0; i < 6; ++i)
        list.StepRenderOutputs();
    // After output 1's first step, adding 2 and 3 and stepping six times appends 2, 3, 1, 2, 3, 1
    // to the first 1.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));

    // Output 1 was stepped last; without it the turn goes on to 2.
    list.RemoveRenderOutput(first);
    // RemoveRenderOutput only unlinks the output, and the test deletes it itself. That is why
    // deleted ends at 3: this output plus the two that DeleteRenderOutputs removes.
    delete first;
    steps.clear();
    for (int i = 0; i < 3; ++i)
        list.StepRenderOutputs();
    EXPECT_EQ(steps, (std::vector<int>{2, 3, 2}));

    list.DeleteRenderOutputs();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(list.StepRenderOutputs(), 0);
}

TEST(RenderOutputListTest, RemovingAnOutputAfterTheCursorKeepsTheTurn)
{
    std::vector<int> steps;
    int deleted = 0;
    CRenderOutputQueue list;
    CountingOutput* outputs[3];
    for (int i = 0; i < 3; ++i) {
        outputs[i] = new CountingOutput(steps, i + 1, &deleted);
        list.Add(outputs[i]);
    }
    // With all three queued, the first step lands on 2. Removing 3, which lies past the cursor,
    // makes the next turns wrap to 1 and then 2.
    list.StepRenderOutputs(); // 2 (the cursor starts at the first)
    list.RemoveRenderOutput(outputs[2]);
    delete outputs[2];
    list.StepRenderOutputs();
    list.StepRenderOutputs();
    EXPECT_EQ(steps, (std::vector<int>{2, 1, 2}));
}

// Reuses the switch fixture, so the editor's idle calls and the framework stage write into one
// log.
class IdleOrderTest : public EditorSwitchTest {};

TEST_F(IdleOrderTest, FrameworkThenEditorThenFirstIdleThenOneRenderStep)
{
    script.pendingFirstIdle = 1;
    StartWithOld();
    std::vector<int> steps;
    int deleted = 0;
    CRenderOutputQueue outputs;
    outputs.Add(new CountingOutput(steps, 7, &deleted));
    auto framework = [&](long count) {
        script.log.push_back("framework" + std::to_string(count));
        return false;
    };

    // One pass runs the framework stage with the idle count, then the editor's OnIdle with the
    // same count, then the pending first-idle action, then one render step. It returns 1 because a
    // render output is still queued.
    EXPECT_EQ(app_idle_step(0, framework, current_editor(), outputs), 1);
    EXPECT_EQ(script.log,
              (std::vector<std::string>{"framework0", "old.OnIdle0", "old.OnFirstIdle"}));
    EXPECT_EQ(steps, (std::vector<int>{7}));

    // The first-idle action runs once only.
    script.log.clear();
    EXPECT_EQ(app_idle_step(1, framework, current_editor(), outputs), 1);
    EXPECT_EQ(script.log, (std::vector<std::string>{"framework1", "old.OnIdle1"}));
    EXPECT_EQ(steps, (std::vector<int>{7, 7}));
}

TEST_F(IdleOrderTest, BusyStagesEndThePass)
{
    script.pendingFirstIdle = 1;
    script.onIdle = 1;
    StartWithOld();
    CRenderOutputQueue outputs;
    bool frameworkBusy = true;
    auto framework = [&](long) { return frameworkBusy; };

    // A busy framework ends the pass at once: neither the editor nor the render queue is reached,
    // yet the pass still asks for more.
    EXPECT_EQ(app_idle_step(0, framework, current_editor(), outputs), 1);
    EXPECT_TRUE(script.log.empty());

    // The editor's own idle work keeps the first-idle action waiting.
    frameworkBusy = false;
    for (long n = 0; n < 3; ++n)
        EXPECT_EQ(app_idle_step(n, framework, current_editor(), outputs), 1);
    EXPECT_EQ(current_editor()->pendingFirstIdle, 1);

    // Once the editor rests, the action runs even when it asks for more.
    script.onIdle = 0;
    script.onFirstIdle = 1;
    // At count 3 the action runs and clears pendingFirstIdle, and its answer of 1 makes this pass
    // ask for more.
    EXPECT_EQ(app_idle_step(3, framework, current_editor(), outputs), 1);
    EXPECT_EQ(current_editor()->pendingFirstIdle, 0);
    // Nothing more to do and no render output: the loop may rest.
    EXPECT_EQ(app_idle_step(4, framework, current_editor(), outputs), 0);
    EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "old.OnFirstIdle"), 1);
}

TEST(IdleOrderNoEditorTest, OnlyRenderOutputsAskForMore)
{
    // The queue deletes its outputs as it goes, and they count into these.
    std::vector<int> steps;
    int deleted = 0;
    CRenderOutputQueue outputs;
    // With no framework function and no editor, only the queue decides: 0 while it is empty, 1
    // once an output was stepped.
    EXPECT_EQ(app_idle_step(0, {}, nullptr, outputs), 0);
    outputs.Add(new CountingOutput(steps, 1, &deleted));
    EXPECT_EQ(app_idle_step(0, {}, nullptr, outputs), 1);
    EXPECT_EQ(steps.size(), 1u);
}

TEST(ViewScaleTest, QuadAndSinglePanes)
{
    // Top and right panes of 400 x 300: d = 0.5 x sqrt(800^2 + 600^2) = 500.
    double quad = quad_view_diagonal(400, 300, 400, 300);
    EXPECT_DOUBLE_EQ(quad, 500.0);
    // Doubling the factor doubles the scale: 0.625 at 1.0 becomes 1.25 at 2.0. The single 800 ×
    // 600 pane at 0.5 gives the quad pane's 0.625 at 1.0.
    EXPECT_DOUBLE_EQ(view_scale_for_diagonal(quad, 1.0), 0.625);
    EXPECT_DOUBLE_EQ(view_scale_for_diagonal(quad, 2.0), 1.25);
    double single = single_view_diagonal(800, 600);
    EXPECT_DOUBLE_EQ(view_scale_for_diagonal(single, 1.0), 1.25);
    EXPECT_DOUBLE_EQ(view_scale_for_diagonal(single, 0.5), 0.625);
}

TEST(SplitFractionTest, LengthsAndFractions)
{
    struct Case {
        int length, inside, fraction;
    };
    const Case cases[] = {
        {0, 800, 0},
        {-5, 800, 0},
        {800, 800, kSplitWhole},
        {900, 800, kSplitWhole},
        {400, 800, 8192},
        {200, 800, 4096},
        {1, 3, 5461},
    };
    // Lengths at or below zero clamp to 0, and lengths at or past the inside clamp to kSplitWhole.
    // In between the fraction is proportional: 200 of 800 gives half of the 8192 that 400 gives,
    // and 1 of 3 comes to 5461.
    for (const Case& c : cases)
        EXPECT_EQ(split_fraction(c.length, c.inside), c.fraction) << c.length << "/" << c.inside;
    // split_length turns a fraction back into pixels: 8192 of 794 is 397, and 4096 of 395 is 98.75
    // cut to 98.
    EXPECT_EQ(split_length(8192, 794), 397);
    EXPECT_EQ(split_length(4096, 395), 98); // rounded toward zero
    EXPECT_EQ(split_length(kSplitWhole, 395), 395);
}

AccelEntry virt(int key, int flags = 0)
{
    // Builds a virtual-key accelerator with the given modifier flags ORed in; the last field is 1
    // in every case.
    return AccelEntry{ACCEL_VIRTKEY | flags, key, 1};
}

TEST(MenuKeyNameTest, NamesOfKeys)
{
    struct Case {
        AccelEntry entry;
        const char* name;
    };
    const Case cases[] = {
        {virt(VK_BACK), "Bksp"},
        {virt(VK_TAB), "Tab"},
        {virt(VK_RETURN), "Enter"},
        {virt(VK_SPACE), "Spacebar"},
        {virt(VK_PRIOR), "PgUp"},
        {virt(VK_NEXT), "PgDn"},
        {virt(VK_END), "End"},
        {virt(VK_HOME), "Home"},
        {virt(VK_LEFT), "Left"},
        {virt(VK_UP), "Up"},
        {virt(VK_RIGHT), "Right"},
        {virt(VK_DOWN), "Down"},
        {virt(VK_INSERT), "Ins"},
        {virt(VK_DELETE), "Del"},
        {virt(VK_NUMPAD0), "Num 0"},
        {virt(VK_NUMPAD0 + 9), "Num 9"},
        {virt(VK_MULTIPLY), "Num *"},
        {virt(VK_ADD), "Num +"},
        {virt(VK_SUBTRACT), "Num -"},
        {virt(VK_DIVIDE), "Num /"},
        {virt(VK_F1), "F1"},
        {virt(VK_F24), "F24"},
        {virt('0'), "0"},
        {virt('Z'), "Z"},
        {AccelEntry{0, 'a', 1}, "a"},
        {virt(VK_ESCAPE), ""},
        {virt(VK_DECIMAL), ""},
    };
    // Keys without a name, here Escape and the numpad decimal, give an empty string. An entry
    // without ACCEL_VIRTKEY is named by its character as it stands, so 'a' stays lower case.
    for (const Case& c : cases)
        EXPECT_EQ(menu_key_name(c.entry), c.name) << c.entry.key;
}

TEST(MenuKeyNameTest, TextsWithKeys)
{
    EXPECT_EQ(menu_text_with_key("&Detail Editor", virt('D', ACCEL_CONTROL)),
              "&Detail Editor\tCtrl+D");
    // Modifiers follow the tab in the order Shift, Ctrl, Alt, and VK_F1 + 4 is named F5.
    EXPECT_EQ(menu_text_with_key("Go", virt(VK_F1 + 4, ACCEL_SHIFT | ACCEL_CONTROL | ACCEL_ALT)),
              "Go\tShift+Ctrl+Alt+F5");
    EXPECT_EQ(menu_text_with_key("Go", virt(VK_F1 + 1)), "Go\tF2");
    EXPECT_EQ(menu_text_with_key("Go", virt('X', ACCEL_ALT)), "Go\tAlt+X");
    // Again over its own result: the same text.
    EXPECT_EQ(menu_text_with_key("&Detail Editor\tCtrl+D", virt('D', ACCEL_CONTROL)),
              "&Detail Editor\tCtrl+D");
    // Any text after an existing tab is replaced, so a key name is never added twice. A key with
    // no name, or an empty text, gives a result that tests false.
    EXPECT_EQ(menu_text_with_key("Old\tF9", virt(VK_DELETE)), "Old\tDel");
    EXPECT_FALSE(menu_text_with_key("Cancel", virt(VK_ESCAPE)));
    EXPECT_FALSE(menu_text_with_key("", virt('D', ACCEL_CONTROL)));
}

TEST(AppPaletteTest, EveryCubeColourFindsItsNearestEntry)
{
    AppPalette palette;
    make_app_palette(palette);
    for (int i = 0; i < 216; ++i) {
        const PaletteEntry& e = palette.palette.palPalEntry[palette.cubeIndex[i]];
        // The index i is read as three base-6 digits scaled by 51, so i = 215 is white (255, 255,
        // 255) and i = 36 is (51, 0, 0).
        int red = (i / 36) * 51, green = ((i % 36) / 6) * 51, blue = (i % 6) * 51;
        int best = nearest_palette_index(palette.palette, red, green, blue);
        // Each cube slot must hold exactly the entry that nearest_palette_index picks. That entry
        // may lie at most 51 away, summed over the three channels.
        EXPECT_EQ(palette.cubeIndex[i], best);
        // Only the four cube colours the palette has no room for differ.
        int distance =
            std::abs(e.peRed - red) + std::abs(e.peGreen - green) + std::abs(e.peBlue - blue);
        EXPECT_LE(distance, 51) << i;
    }
    EXPECT_EQ(palette.colors[255].red, 255);
    EXPECT_EQ(palette.colors[0].red, 0);
}

TEST(ViewSettingsTest, SeedCorrectsUnusableValues)
{
    struct Case {
        int mode;
        double grid;
        int wantMode;
        double wantGrid;
    };
    const Case cases[] = {{3, 50.0, 3, 50.0},
                          {7, 0.0, 0, 20.0},
                          {-1, -4.0, 0, 20.0},
                          {4, std::numeric_limits<double>::quiet_NaN(), 4, 20.0}};
    for (const Case& c : cases) {
        // Modes 7 and -1 fall back to 0 while 3 and 4 are kept. A grid of zero, a negative grid or
        // NaN becomes 20, independently of the mode.
        const EditorViewSettings s = seeded_view_settings(c.mode, 1, c.grid, 1);
        EXPECT_EQ(s.perspMode, c.wantMode);
        EXPECT_DOUBLE_EQ(s.gridSize, c.wantGrid);
    }
}

// The Num Lock reader is resolved once, whatever the answer, and the display
// is asked again only after a key may have changed the state.
TEST(NumLockTest, ResolvesOnceAndAsksTheDisplayOnlyAfterAKey)
{
    struct Case {
        const char* what;
        bool resolves;                // a reader is found
        std::optional<bool> answer;   // what the display answers
        std::optional<bool> expected; // what the pane learns
    };
    const Case cases[] = {
        {"on", true, true, true},
        {"off", true, false, false},
        {"the display does not answer", true, std::nullopt, std::nullopt},
        {"no reader (another display system, the offscreen platform)", false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int resolved = 0, reads = 0;
        std::optional<bool> display = c.answer;
        // The factory counts into resolved and runs once per CNumLock. The reader it returns
        // counts into reads and answers whatever display holds at the time.
        CNumLock numLock([&]() -> NumLockReader {
            ++resolved;
            if (!c.resolves)
                return {};
            return [&] {
                ++reads;
                return display;
            };
        });
        // A hundred State calls cost one resolve and at most one read: the answer is kept until a
        // key is reported.
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(numLock.State(), c.expected);
        EXPECT_EQ(resolved, 1);
        EXPECT_EQ(reads, c.resolves ? 1 : 0);
        // A key (down and up) has the display asked once more.
        display = !c.answer.value_or(false);
        // Two reports in a row still lead to a single new read. With no reader, the state stays
        // unknown however the display changes.
        numLock.KeyStateMayHaveChanged();
        numLock.KeyStateMayHaveChanged();
        const std::optional<bool> now = c.resolves ? display : std::nullopt;
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(numLock.State(), now);
        EXPECT_EQ(resolved, 1);
        EXPECT_EQ(reads, c.resolves ? 2 : 0);
    }
    // The offscreen platform has no display to ask.
    EXPECT_FALSE(resolve_num_lock_reader());
    EXPECT_EQ(CNumLock().State(), std::nullopt);
}

} // namespace

TEST(WindowFit, KeepsASavedWindowOnTheScreen)
{
    // The work area starts 20 down, so a window above it moves to y = 20. A window reaching 1600
    // on the right moves back to 1280 − 400 = 880.
    const QRect area(0, 20, 1280, 1000);
    // The int extremes check that adding the left edge and width cannot overflow; such a window
    // falls back to the whole area.
    const int big = std::numeric_limits<int>::max();
    const int small = std::numeric_limits<int>::min();
    struct Case {
        const char* what;
        int left, top, width, height;
        QRect expected;
    };
    const Case cases[] = {
        {"inside stays", 40, 50, 700, 520, QRect(40, 50, 700, 520)},
        {"too large shrinks", 0, 20, 3000, 2000, QRect(0, 20, 1280, 1000)},
        {"off to the right comes back", 1200, 100, 400, 300, QRect(880, 100, 400, 300)},
        {"above the area comes down", 10, -300, 400, 300, QRect(10, 20, 400, 300)},
        {"far off and huge", 50000, 50000, 30000, 30000, QRect(0, 20, 1280, 1000)},
        {"integer ends", big, small, big, big, QRect(0, 20, 1280, 1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fit_window_to_area(c.left, c.top, c.width, c.height, area), c.expected);
    }
    // No screen known: the position and size are kept within reach of the window system.
    const QRect unknown = fit_window_to_area(big, small, big, big, QRect());
    // With an empty area, a sane window keeps its own place, as the 40, 50 case shows. Otherwise
    // the window keeps a positive width with its right edge within int range.
    EXPECT_GT(unknown.width(), 0);
    EXPECT_LE(static_cast<long long>(unknown.left()) + unknown.width(), big);
    EXPECT_EQ(fit_window_to_area(40, 50, 700, 520, QRect()), QRect(40, 50, 700, 520));
    EXPECT_EQ(window_centre(big, big, big, big), QPoint(big, big));
    // window_centre adds half the size to the corner: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45. At
    // int's maximum it returns the maximum rather than wrapping.
    EXPECT_EQ(window_centre(10, 20, 100, 50), QPoint(60, 45));
}
