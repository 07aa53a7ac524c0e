#include "app/shell/editor_toolbars.h"

#include "app/shell/main_frame.h"
#include "app/toolbars/custom_toolbar.h"
#include "app/toolbars/dock_placement.h"
#include "app/toolbars/toolbar_layout.h"
#include "app/toolbars/toolbars_dlg.h"

CEditorToolBars::~CEditorToolBars()
{
    for (CCustomToolBar* toolbar : toolbars_)
        delete toolbar;
}

int CEditorToolBars::Create(CMainFrame* frame, ToolBarSet& set)
{
    if (!toolbars_.empty())
        Remove(set);
    frame_ = frame;
    if (!frame)
        return 0;
    ToolBarContext context{frame->Commands(), frame->Tables()};
    for (const std::unique_ptr<ToolBarLayout>& layout : set.layouts)
        if (!layout->CreateToolBar(frame, context, toolbars_))
            return 0;
    return 1;
}

int CEditorToolBars::Place(const ToolBarSet& set)
{
    if (!frame_)
        return 0;
    return apply_dock_state(frame_, toolbars_, set.dockState.get()) ? 1 : 0;
}

void CEditorToolBars::Remove(ToolBarSet& set)
{
    if (frame_ && !toolbars_.empty())
        set.dockState = std::make_unique<DockState>(capture_dock_state(frame_, toolbars_));
    for (CCustomToolBar* toolbar : toolbars_) {
        // Customised buttons and titles go back into the layout, which the
        // next activation and the profile are made from.
        if (toolbar->Layout())
            toolbar->Layout()->ReadFrom(*toolbar);
        if (frame_)
            frame_->removeToolBar(toolbar);
        delete toolbar;
    }
    toolbars_.clear();
}

void CEditorToolBars::RunToolbarsDialog(int editorKind, ToolBarSet& set)
{
    if (!frame_ || toolbars_.empty())
        return;
    ToolBarContext context{frame_->Commands(), frame_->Tables()};
    CToolbarsDlg dialog(editorKind, frame_, toolbars_, set.layouts, context, frame_);
    dialog.exec();
    if (CCustomToolBar* toolbar = dialog.CustomizeRequested())
        toolbar->Customize();
}
