/*
 * Runs the frame steps shared by every editor's activation, in order: menu, toolbars, indicators,
 * text panes, pane layout. It also gives the toolbar layouts of each editor kind and asks before
 * an editor is quit.
 */
#include "app/shell/editor_activation.h"

#include "app/shell/editor_toolbars.h"
#include "app/shell/indicator_status_bar.h"
#include "app/shell/main_frame.h"
#include "app/shell/solvane_app.h"
#include "core/kernel/message_sink.h"

#include <string>

ToolBarSet* editor_toolbar_set(int editorKind)
{
    CSolvaneApp* app = solvane_app();
    // Kinds 1 to 4 map to toolbar entries 0 to 3, and any other kind gives null.
    if (!app || editorKind < 1 || editorKind > 4)
        return nullptr;
    return &app->toolbars[editorKind - 1];
}

int activate_editor_in_frame(CMainFrame* frame, CGenericEditor* editor,
                             const EditorActivation& activation, CEditorToolBars& toolbars,
                             ToolBarSet* set)
{
    if (!frame)
        return 0;
    frame->SetEditor(editor);
    // Each refused step below unlinks the editor from the frame before returning 0.
    if (!frame->SetEditorMenu(activation.menuId, activation.titleId)) {
        frame->SetEditor(nullptr);
        return 0;
    }
    if (set) {
        toolbars.Create(frame, *set);
        toolbars.Place(*set);
    }
    if (!frame->SetIndicators(activation.indicators, activation.indicatorCount)) {
        frame->SetEditor(nullptr);
        return 0;
    }
    if (CIndicatorStatusBar* bar = frame->GetStatusBar()) {
        // Panes are named by command id and set through the index the status bar maps each id to.
        for (int i = 0; i < activation.textPaneCount; ++i)
            bar->SetPaneText(bar->CommandToIndex(activation.textPanes[i]), "", false);
        bar->update();
    }
    if (!frame->RecalcViews()) {
        frame->SetEditor(nullptr);
        return 0;
    }
    return 1;
}

int ask_quit_editor(const char* editorName)
{
    MessageRequest request;
    request.text = std::string("OK to quit ") + editorName + " ?";
    request.buttons = MESSAGE_YES_NO;
    request.icon = ICON_QUESTION;
    // Any answer other than Yes, including a closed box, counts as No.
    return show_message(request) == ANSWER_YES ? 1 : 0;
}
