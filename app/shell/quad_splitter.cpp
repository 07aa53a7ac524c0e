/*
 * Lays four panes out in a two-by-two grid around one cross-shaped bar, kBarSize wide, that left
 * drags move. Resizes and drags both end in RecalcLayout. When the inside size has changed, it
 * rescales column_ and row_ from the stored fractions; when the size is the same, it keeps the
 * dragged position and stores new fractions. LayoutPanes then places the panes from column_ and
 * row_. dragging_ holds the arms hit at a left press until the left release, and every mouse
 * message also goes to the frame's current editor, if there is one.
 */
#include "app/shell/quad_splitter.h"

#include "app/shell/frame_3d.h"
#include "editors/common/generic_editor.h"
#include "platform/ui/key_input.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

CQuadSplitter::CQuadSplitter(C3DFrame* frame, QWidget* parent) : QWidget(parent), frame_(frame)
{
    // Tracking lets moves without a button reach mouseMoveEvent, which sets the resize cursor over
    // the bars.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CQuadSplitter::SetPane(int row, int column, QWidget* pane)
{
    // row and column index the array unchecked, so each must be 0 or 1; a null pane leaves its
    // cell empty in LayoutPanes.
    panes_[row][column] = pane;
    if (pane && pane->parentWidget() != this)
        pane->setParent(this);
}

void CQuadSplitter::NotifyEditor(bool before)
{
    // Without a frame or a current editor nothing is told.
    CGenericEditor* editor = frame_ ? frame_->Editor() : nullptr;
    if (!editor)
        return;
    if (before)
        editor->OnViewsResizing();
    else
        editor->OnViewsResized();
}

void CQuadSplitter::LayoutPanes()
{
    // The inside size leaves out one bar width, and the clamps keep the split inside it. Example:
    // width 206 and column_ 80 give w 200, left cells 80 wide, right cells at x 86 and 120 wide.
    int w = std::max(0, width() - kBarSize);
    int h = std::max(0, height() - kBarSize);
    int c = std::clamp(column_, 0, w);
    int r = std::clamp(row_, 0, h);
    const QRect cells[2][2] = {
        {QRect(0, 0, c, r), QRect(c + kBarSize, 0, w - c, r)},
        {QRect(0, r + kBarSize, c, h - r), QRect(c + kBarSize, r + kBarSize, w - c, h - r)},
    };
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            if (panes_[i][j])
                panes_[i][j]->setGeometry(cells[i][j]);
    update();
}

void CQuadSplitter::RecalcLayout()
{
    int w = width();
    int h = height();
    // Smaller than a bar, the split stays as it is and the panes are only placed again.
    if (w >= kBarSize && h >= kBarSize) {
        w -= kBarSize;
        h -= kBarSize;
        int wantColumn = split_length(state_.columnFraction, w);
        int wantRow = split_length(state_.rowFraction, h);
        if (w == state_.lastWidth && h == state_.lastHeight) {
            // Same size: the split itself moved; keep its new fractions.
            LayoutPanes();
            // Only an arm that no longer matches its stored fraction gets a new one; the other
            // arm's fraction stays as stored.
            if (column_ != wantColumn)
                state_.columnFraction = split_fraction(column_, w);
            if (row_ != wantRow)
                state_.rowFraction = split_fraction(row_, h);
            return;
        }
        // A new size: both arms are rescaled from the fractions, so the split keeps its
        // proportions.
        state_.lastWidth = w;
        state_.lastHeight = h;
        column_ = std::max(0, wantColumn);
        row_ = std::max(0, wantRow);
    }
    NotifyEditor(true);
    LayoutPanes();
    NotifyEditor(false);
}

void CQuadSplitter::MoveSplit(int x, int y)
{
    int w = width() - kBarSize;
    int h = height() - kBarSize;
    if (w < 0 || h < 0)
        return;
    NotifyEditor(true);
    // A negative coordinate keeps that arm; one past the inside size is capped at it.
    if (x >= 0)
        column_ = x < w ? x : w;
    if (y >= 0)
        row_ = y < h ? y : h;
    // The size is unchanged here, so RecalcLayout keeps the new column_ and row_ and stores their
    // fractions.
    RecalcLayout();
    NotifyEditor(false);
}

int CQuadSplitter::HitBars(QPoint p) const
{
    int hit = 0;
    // Bit 1 means the vertical arm and bit 2 the horizontal one, so 3 marks their crossing.
    if (p.x() >= column_ && p.x() < column_ + kBarSize)
        hit |= 1;
    if (p.y() >= row_ && p.y() < row_ + kBarSize)
        hit |= 2;
    return hit;
}

void CQuadSplitter::resizeEvent(QResizeEvent*)
{
    RecalcLayout();
}

void CQuadSplitter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(column_, 0, kBarSize, height()), palette().button());
    painter.fillRect(QRect(0, row_, width(), kBarSize), palette().button());
}

void CQuadSplitter::ButtonToEditor(QMouseEvent* event, MouseSlot left, MouseSlot right)
{
    CGenericEditor* editor = frame_ ? frame_->Editor() : nullptr;
    if (!editor)
        return;
    QPoint p = event->position().toPoint();
    int flags = mouse_key_flags(event->buttons(), event->modifiers());
    // Buttons other than left and right are not forwarded.
    if (event->button() == Qt::LeftButton)
        (editor->*left)(this, 0, flags, p.x(), p.y());
    else if (event->button() == Qt::RightButton)
        (editor->*right)(this, 0, flags, p.x(), p.y());
}

void CQuadSplitter::mousePressEvent(QMouseEvent* event)
{
    // The editor call comes last, so no member is touched after the editor may have deleted the
    // splitter.
    if (event->button() == Qt::LeftButton)
        dragging_ = HitBars(event->position().toPoint());
    // The editor may change the layout here, which deletes this splitter.
    ButtonToEditor(event, &CGenericEditor::OnLButtonDown, &CGenericEditor::OnRButtonDown);
}

void CQuadSplitter::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragging_ = HitBars(event->position().toPoint());
    ButtonToEditor(event, &CGenericEditor::OnLButtonDblClk, &CGenericEditor::OnRButtonDblClk);
}

void CQuadSplitter::mouseMoveEvent(QMouseEvent* event)
{
    QPoint p = event->position().toPoint();
    if (dragging_) {
        // Half a bar is taken off so the bar centres under the pointer: pointer x 100 gives
        // column_ 97. -1 leaves an arm that was not hit.
        MoveSplit(dragging_ & 1 ? p.x() - kBarSize / 2 : -1,
                  dragging_ & 2 ? p.y() - kBarSize / 2 : -1);
    } else {
        static const Qt::CursorShape kShapes[] = {Qt::ArrowCursor, Qt::SizeHorCursor,
                                                  Qt::SizeVerCursor, Qt::SizeAllCursor};
        // HitBars 0 to 3 picks the arrow, the horizontal, the vertical or the all-way cursor.
        setCursor(kShapes[HitBars(p)]);
    }
    if (CGenericEditor* editor = frame_ ? frame_->Editor() : nullptr)
        editor->OnMouseMove(this, 0, mouse_key_flags(event->buttons(), event->modifiers()), p.x(),
                            p.y());
}

void CQuadSplitter::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragging_ = 0;
    ButtonToEditor(event, &CGenericEditor::OnLButtonUp, &CGenericEditor::OnRButtonUp);
}
