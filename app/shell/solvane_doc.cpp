#include "app/shell/solvane_doc.h"

#include "editors/common/generic_editor.h"

#include <QPainter>

CSolvaneDoc::CSolvaneDoc(std::function<void()> destroyMainWindow)
    : destroyMainWindow_(std::move(destroyMainWindow))
{
}

int CSolvaneDoc::CanCloseFrame()
{
    CGenericEditor* editor = current_editor();
    if (editor && !editor->CanClose())
        return 0;
    return 1;
}

void CSolvaneDoc::OnCloseDocument()
{
    if (CGenericEditor* editor = current_editor()) {
        editor->Deactivate();
        set_current_editor(nullptr);
        delete editor;
    }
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
