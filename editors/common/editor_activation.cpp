#include "editors/common/editor_activation.h"

#include "core/kernel/message_sink.h"
#include "editors/common/editor_host.h"

#include <string>

int activate_editor_in_frame(EditorHost& host, CGenericEditor& editor,
                             const EditorActivation& activation)
{
    host.SetEditor(&editor);
    if (!host.SetEditorMenu(activation.menuId, activation.titleId)) {
        host.SetEditor(nullptr);
        return 0;
    }
    // The bars of the editor being left come down before these are placed:
    // the editors' bars share ids and window names, so while both sets were
    // in the frame the docking record of one would be restored onto, and
    // saved from, the other.
    host.ShowToolBars(activation.kind);
    if (!host.SetIndicators(activation.indicators, activation.indicatorCount)) {
        host.SetEditor(nullptr);
        return 0;
    }
    for (int i = 0; i < activation.textPaneCount; ++i)
        host.SetPaneText(activation.textPanes[i], "");
    if (!host.RecalcViews()) {
        host.SetEditor(nullptr);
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
    return show_message(request) == ANSWER_YES ? 1 : 0;
}
