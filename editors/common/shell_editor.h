// What the four editors share as the frame sees them: an identity row (kind,
// menu and accelerators, title, own Editor-menu command, status indicators,
// text panes), the activation in the host's frame with the editor's
// toolbars, and View/Toolbars.
#pragma once

#include "editors/common/generic_editor.h"

#include <cstddef>
#include <new>

struct EditorIdentity {
    int kind;            // 1 Detail, 2 Spline, 3 Forms, 4 Stage
    unsigned menuId;     // menu and accelerator table
    unsigned titleId;    // title string
    unsigned ownCommand; // the editor's own entry of the Editor menu
    const unsigned* indicators;
    int indicatorCount;
    const unsigned* textPanes;
    int textPaneCount;
};

// An identity over the editor's own lists of indicators and text panes.
template <std::size_t Indicators, std::size_t TextPanes>
constexpr EditorIdentity
editor_identity(int kind, unsigned menuId, unsigned titleId, unsigned ownCommand,
                const unsigned (&indicators)[Indicators], const unsigned (&textPanes)[TextPanes])
{
    return EditorIdentity{kind,       menuId,          titleId,   ownCommand,
                          indicators, int(Indicators), textPanes, int(TextPanes)};
}

// The dynamic creation of an editor class: null when it cannot be made.
template <class Editor> CGenericEditor* create_editor()
{
    return new (std::nothrow) Editor;
}

class CShellEditor : public CGenericEditor {
public:
    explicit CShellEditor(const EditorIdentity& identity);

    // Puts the editor up in the host's frame: menu, title, toolbars of its
    // kind (the bars of the editor being left come down first), indicators
    // and panes.
    int Activate(EditorHost& host) override;

    // 1 Detail, 2 Spline, 3 Forms, 4 Stage; set by the activation.
    int editorKind = 0;

private:
    const EditorIdentity& identity_;
};
