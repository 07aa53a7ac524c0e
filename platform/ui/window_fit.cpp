#include "platform/ui/window_fit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QWidget>

#include <algorithm>

int title_bar_width(const QString& title)
{
    // The title bar's font follows the application's, commonly in bold; its
    // icon, three buttons, their padding and the frame take about eight
    // lines' height beside the text.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return metrics.horizontalAdvance(title) + 8 * metrics.height();
}

void fit_window(QWidget* window)
{
    if (!window)
        return;
    if (QLayout* layout = window->layout())
        layout->activate();
    QSize want = window->sizeHint().expandedTo(window->minimumSizeHint());
    want.setWidth(std::max(want.width(), title_bar_width(window->windowTitle())));
    want = want.boundedTo(window->maximumSize());
    // A window not yet sized holds a default size that means nothing.
    const QSize now = window->testAttribute(Qt::WA_Resized) ? window->size() : QSize(0, 0);
    const QSize grown = now.expandedTo(want);
    if (grown != window->size())
        window->resize(grown);
}
