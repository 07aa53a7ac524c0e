// The editor base in a frame it knows only as an EditorHost: the steps of
// its activation and where a refusal stops them, View/Toolbars, its own
// Editor-menu entry, leaving, and the question before it is left.
#include "core/kernel/message_sink.h"
#include "editors/common/editor_activation.h"
#include "editors/common/editor_ids.h"
#include "editors/common/shell_editor.h"
#include "platform/ui/command_ids.h"
#include "tests/editors/common/fake_editor_host.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>
#include <iterator>

namespace {

// Four entries, so activation logs "Indicators4", and the two text panes each get an empty text
// ("PaneText104=").
constexpr unsigned kIndicators[] = {0, 104, 105, ID_INDICATOR_NUM};
constexpr unsigned kTextPanes[] = {104, 105};
const EditorIdentity kIdentity = {EDITOR_FORMS,    IDR_FORMS_MENU,
                                  IDS_FORMS_TITLE, ID_FORMS_EDITOR,
                                  kIndicators,     static_cast<int>(std::size(kIndicators)),
                                  kTextPanes,      static_cast<int>(std::size(kTextPanes))};

class TestEditor : public CShellEditor {
public:
    TestEditor() : CShellEditor(kIdentity) {}
};

// The log of a successful activation, in the strings FakeEditorHost writes; both pane texts are
// set empty.
const std::vector<std::string> kAllSteps = {
    "SetEditor",    "Menu132/1001", "ToolBars3",  "Indicators4",
    "PaneText104=", "PaneText105=", "RecalcViews"};

TEST(EditorActivation, StepsRunInOrderInTheHost)
{
    FakeEditorHost host;
    TestEditor editor;
    ASSERT_EQ(editor.Activate(host), 1);
    EXPECT_EQ(host.log, kAllSteps);
    EXPECT_EQ(host.editor, &editor);
    EXPECT_EQ(editor.Host(), &host);
    EXPECT_EQ(editor.editorKind, EDITOR_FORMS);
    EXPECT_EQ(host.indicators,
              std::vector<unsigned>(std::begin(kIndicators), std::end(kIndicators)));
}

// Each refusal ends the steps just after the refused call: a menu answer of 0 after two steps,
// failed indicators after four, zero views after all seven; every time the frame is then told of
// no editor.
TEST(EditorActivation, ARefusalStopsTheStepsAndTheFrameNamesNoEditor)
{
    struct Case {
        const char* what;
        int menu;
        bool indicators;
        int views;
        std::size_t stepsRun; // of kAllSteps
    };
    const Case cases[] = {
        {"menu refused", 0, true, 1, 2},
        {"indicators refused", 1, false, 1, 4},
        {"panes refused", 1, true, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeEditorHost host;
        host.menuAnswer = c.menu;
        host.indicatorAnswer = c.indicators;
        host.viewsAnswer = c.views;
        TestEditor editor;
        EXPECT_EQ(editor.Activate(host), 0);
        std::vector<std::string> expected(kAllSteps.begin(), kAllSteps.begin() + c.stepsRun);
        expected.push_back("SetEditor(null)");
        EXPECT_EQ(host.log, expected);
        EXPECT_EQ(host.editor, nullptr);
    }
}

// Before activation the toolbar command is disabled yet still handled, and the host sees nothing;
// the editor's own entry is disabled, while another editor's entry is enabled and left to others
// to handle.
TEST(EditorActivation, ToolbarsCommandAndOwnEntry)
{
    FakeEditorHost host;
    TestEditor editor;
    // Before the activation there is no frame and no toolbar to show.
    EXPECT_EQ(editor.IsCommandEnabled(ID_VIEW_TOOLBAR), 0);
    EXPECT_EQ(editor.IsCommandEnabled(ID_FORMS_EDITOR), 0);
    EXPECT_EQ(editor.IsCommandEnabled(ID_DETAIL_EDITOR), 1);
    EXPECT_FALSE(editor.OnCmdMsg(ID_DETAIL_EDITOR, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(editor.OnCmdMsg(ID_VIEW_TOOLBAR, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(host.log.empty());

    ASSERT_EQ(editor.Activate(host), 1);
    EXPECT_EQ(editor.IsCommandEnabled(ID_VIEW_TOOLBAR), 1);
    host.log.clear();
    EXPECT_TRUE(editor.OnCmdMsg(ID_VIEW_TOOLBAR, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(host.log, (std::vector<std::string>{"ToolbarsDialog"}));
    // With the fake reporting no toolbars the command turns disabled again.
    host.toolbarKind = 0;
    EXPECT_EQ(editor.IsCommandEnabled(ID_VIEW_TOOLBAR), 0);
}

// Deactivate hands the editor itself to RemoveEditor; the fake logs "(other)" because it shows
// next, and then keeps its editor and toolbars.
TEST(EditorActivation, LeavingTouchesOnlyTheFrameThatShowsTheEditor)
{
    FakeEditorHost host;
    TestEditor left, next;
    ASSERT_EQ(left.Activate(host), 1);
    ASSERT_EQ(next.Activate(host), 1);
    host.log.clear();
    // The frame shows the next editor: the one left takes nothing away.
    left.Deactivate();
    EXPECT_EQ(host.log, (std::vector<std::string>{"RemoveEditor(other)"}));
    EXPECT_EQ(host.editor, &next);
    EXPECT_TRUE(host.HasToolBars());
    next.Deactivate();
    EXPECT_EQ(host.editor, nullptr);
    EXPECT_FALSE(host.HasToolBars());
}

// The recorder answers the question; the title is set into "OK to quit ... ?" and asked with yes
// and no buttons.
TEST(AskQuitEditor, YesLeavesNoStays)
{
    MessageRecorder messages;
    messages.answer(ANSWER_YES);
    EXPECT_EQ(ask_quit_editor("Forms Editor"), 1);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), "OK to quit Forms Editor ?");
    EXPECT_EQ(messages.messages()[0].buttons, MESSAGE_YES_NO);
    EXPECT_EQ(messages.messages()[0].icon, ICON_QUESTION);
    messages.answer(ANSWER_NO);
    EXPECT_EQ(ask_quit_editor("Forms Editor"), 0);
}

} // namespace
