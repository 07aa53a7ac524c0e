/*
 * Ties the closing of the frame to the editor switch: it asks whether the current editor may be
 * left, then leaves it and removes the main window; the view paints only the background.
 */
#include "app/shell/solvane_doc.h"

#include "app/shell/editor_switch.h"

#include <QPainter>

CSolvaneDoc::CSolvaneDoc(CEditorSwitch* editors, std::function<void()> destroyMainWindow)
    : editors_(editors), destroyMainWindow_(std::move(destroyMainWindow))
{
}

int CSolvaneDoc::CanCloseFrame()
{
    return editors_ ? editors_->CanLeave() : 1;
}

void CSolvaneDoc::OnCloseDocument()
{
    if (editors_)
        editors_->Leave();
    if (destroyMainWindow_)
        destroyMainWindow_();
}

CSolvaneView::CSolvaneView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CSolvaneView::paintEvent(QPaintEvent*)
{
    // Nothing to show before the first editor: only the background.
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
}
