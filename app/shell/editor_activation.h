// What every editor's activation and leaving do in the main frame: link the
// editor and the frame, install the editor's menu, accelerators and title,
// set its status-bar indicators, clear its text panes and build the panes.
// Also the question an editor asks before it is left.
#pragma once

class CEditorToolBars;
class CGenericEditor;
class CMainFrame;
struct ToolBarSet;

// One editor's row: its menu and accelerators, title string, indicators
// (0 the message pane) and the text panes emptied at activation.
struct EditorActivation {
    unsigned menuId;
    unsigned titleId;
    const unsigned* indicators;
    int indicatorCount;
    const unsigned* textPanes;
    int textPaneCount;
};

// Runs the activation steps in the frame: menu, toolbars of the kind's set
// (may be null), indicators, panes. 0 when the menu, the indicators or the
// panes are refused (the frame no longer names this editor then); toolbars
// that cannot be made leave the editor without them.
int activate_editor_in_frame(CMainFrame* frame, CGenericEditor* editor,
                             const EditorActivation& activation, CEditorToolBars& toolbars,
                             ToolBarSet* set);

// The toolbar layouts of an editor kind (1-4) kept by the application, or
// null without an application.
ToolBarSet* editor_toolbar_set(int editorKind);

// Asks "OK to quit <name> ?" (yes/no); 1 for Yes.
int ask_quit_editor(const char* editorName);
