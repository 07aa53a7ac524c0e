// What every editor's activation does in its host's frame: link the editor
// and the frame, install the editor's menu, accelerators and title, put up
// the toolbars of its kind, set its status-bar indicators, clear its text
// panes and build the panes. Also the question an editor asks before it is
// left.
#pragma once

class CGenericEditor;
class EditorHost;

// One editor's row: its kind (toolbars), menu and accelerators, title
// string, indicators (0 the message pane) and the text panes emptied at
// activation.
struct EditorActivation {
    int kind;
    unsigned menuId;
    unsigned titleId;
    const unsigned* indicators;
    int indicatorCount;
    const unsigned* textPanes;
    int textPaneCount;
};

// Runs the activation steps in the host: menu, toolbars, indicators, panes.
// 0 when the menu, the indicators or the panes are refused (the frame no
// longer names this editor then); toolbars that cannot be made leave the
// editor without them.
int activate_editor_in_frame(EditorHost& host, CGenericEditor& editor,
                             const EditorActivation& activation);

// Asks "OK to quit <name> ?" (yes/no); 1 for Yes.
int ask_quit_editor(const char* editorName);
