#include "editors/common/generic_editor.h"

#include "editors/common/editor_host.h"

#include <new>

namespace {

CGenericEditor* create_generic_editor()
{
    return new (std::nothrow) CGenericEditor;
}

} // namespace

const EditorClass CGenericEditor::classCGenericEditor = {"CGenericEditor", create_generic_editor};

int CGenericEditor::Activate(EditorHost& host)
{
    host_ = &host;
    return 1;
}

void CGenericEditor::Deactivate()
{
    left_ = 1;
    if (host_)
        host_->RemoveEditor(this);
    host_ = nullptr;
}

void CGenericEditor::OnFrameActivate(QWidget*, int, QWidget*, int) {}

void CGenericEditor::OnCancelMode(QWidget*) {}

int CGenericEditor::OnIdle(long)
{
    return 0;
}

int CGenericEditor::OnChar(int, int, int)
{
    return 1;
}

int CGenericEditor::OnKeyDown(int, int, int)
{
    return 1;
}

int CGenericEditor::OnKeyUp(int, int, int)
{
    return 1;
}

int CGenericEditor::OnLButtonDown(QWidget*, int, int, int, int)
{
    return 1;
}

int CGenericEditor::OnLButtonDblClk(QWidget*, int, int, int, int)
{
    return 1;
}

int CGenericEditor::OnLButtonUp(QWidget*, int, int, int, int)
{
    return 1;
}

int CGenericEditor::OnRButtonDown(QWidget*, int, int, int, int)
{
    return 1;
}

int CGenericEditor::OnRButtonDblClk(QWidget*, int, int, int, int)
{
    return 1;
}

int CGenericEditor::OnRButtonUp(QWidget*, int, int, int, int)
{
    return 1;
}

int CGenericEditor::OnMouseMove(QWidget*, int, int, int, int)
{
    return 1;
}

void CGenericEditor::SetPaneLayout(int, int) {}

int CGenericEditor::IsCommandEnabled(unsigned id)
{
    return query_command_enabled(*this, id) ? 1 : 0;
}
