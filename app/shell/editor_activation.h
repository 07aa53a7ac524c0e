// What every editor's activation and leaving do in the main frame: link the
// editor and the frame, install the editor's menu, accelerators and title,
// set its status-bar indicators, clear its text panes and build the panes.
// Also the question an editor asks before it is left.
#pragma once

class CGenericEditor;
class CMainFrame;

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

// Runs the activation steps in the frame; 0 when the menu, the indicators
// or the panes are refused (the frame no longer names this editor then).
int activate_editor_in_frame(CMainFrame* frame, CGenericEditor* editor,
                             const EditorActivation& activation);

// Asks "OK to quit <name> ?" (yes/no); 1 for Yes.
int ask_quit_editor(const char* editorName);
