/*
 * Holds the toolbars of the active editor, built from one ToolBarSet. Create first removes any
 * previous bars, then builds one bar per layout. Place restores the set's saved docking. Remove
 * saves docking and customisations back into the set before the bars go, so the next Create and
 * Place bring them back.
 */
#include "app/shell/editor_toolbars.h"

#include "app/shell/main_frame.h"
#include "app/toolbars/custom_toolbar.h"
#include "app/toolbars/dock_placement.h"
#include "app/toolbars/toolbar_layout.h"
#include "app/toolbars/toolbars_dlg.h"

#include <QWidget>

CEditorToolBars::~CEditorToolBars()
{
    for (CCustomToolBar* toolbar : toolbars_)
        delete toolbar;
}

int CEditorToolBars::Create(CMainFrame* frame, int editorKind, ToolBarSet& set)
{
    // Before the new frame and set are recorded, the old bars save their state into the old set.
    Remove();
    frame_ = frame;
    set_ = &set;
    kind_ = editorKind;
    if (!frame)
        return 0;
    ToolBarContext context{frame->Commands(), frame->Tables()};
    for (const std::unique_ptr<ToolBarLayout>& layout : set.layouts)
        if (!layout->CreateToolBar(frame, context, toolbars_))
            return 0;
    return 1;
}

int CEditorToolBars::Place()
{
    if (!frame_ || !set_)
        return 0;
    return apply_dock_state(frame_, toolbars_, set_->dockState.get()) ? 1 : 0;
}

void CEditorToolBars::Remove()
{
    // Docking is captured only when bars exist, so a set's saved state is not replaced by an empty
    // one.
    if (frame_ && set_ && !toolbars_.empty())
        set_->dockState = std::make_unique<DockState>(capture_dock_state(frame_, toolbars_));
    for (CCustomToolBar* toolbar : toolbars_) {
        // Customised buttons and titles go back into the layout, which the
        // next activation and the profile are made from.
        if (toolbar->Layout())
            toolbar->Layout()->ReadFrom(*toolbar);
        if (frame_)
            frame_->removeToolBar(toolbar);
        toolbar->hide();
        if (!retired_)
            retired_ = std::make_unique<QWidget>();
        // The bar is moved to a hidden holder and deleted later by the event loop, so it is not
        // freed while its own event handler may still be running.
        toolbar->setParent(retired_.get());
        toolbar->deleteLater();
    }
    toolbars_.clear();
}

void CEditorToolBars::RunToolbarsDialog()
{
    if (!frame_ || !set_ || toolbars_.empty())
        return;
    ToolBarContext context{frame_->Commands(), frame_->Tables()};
    CToolbarsDlg dialog(kind_, frame_, toolbars_, set_->layouts, context, frame_);
    dialog.exec();
    // Customising runs only after the dialog has closed.
    if (CCustomToolBar* toolbar = dialog.CustomizeRequested())
        toolbar->Customize();
}
