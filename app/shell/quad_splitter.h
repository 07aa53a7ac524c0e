// The two-by-two splitter of the quad layout: four panes around one
// cross-shaped bar, so the bars of both rows and both columns stay aligned.
// The split is kept as fractions of the inside size; the user drags the bar
// (its arms or their crossing) and the current editor is told before and
// after every layout that moves the panes.
#pragma once

#include "app/shell/splitter_layout.h"

#include <QWidget>

class C3DFrame;
class CGenericEditor;

class CQuadSplitter : public QWidget {
public:
    CQuadSplitter(C3DFrame* frame, QWidget* parent);

    // Width of the split bar's arms.
    static constexpr int kBarSize = 6;

    // Puts the pane into row, column (0 or 1).
    void SetPane(int row, int column, QWidget* pane);
    QWidget* Pane(int row, int column) const { return panes_[row][column]; }

    // Lays the panes out after a size change or a drag.
    void RecalcLayout();

    const SplitState& State() const { return state_; }
    int ColumnWidth() const { return column_; }
    int RowHeight() const { return row_; }

    // Moves the bar's crossing to (x, y) inside the splitter, as a drag does:
    // a negative coordinate leaves that arm where it is.
    void MoveSplit(int x, int y);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Drags of the bar are the splitter's own; every mouse message on the
    // bars also goes to the current editor, with the splitter as window and
    // 0 for the from-pane flag.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    using MouseSlot = int (CGenericEditor::*)(QWidget*, int, int, int, int);
    // Hands a button message to the editor's left or right handler.
    void ButtonToEditor(QMouseEvent* event, MouseSlot left, MouseSlot right);

    void LayoutPanes();
    void NotifyEditor(bool before);
    // Which arms a point of the splitter is on: bit 0 the vertical arm, bit
    // 1 the horizontal one.
    int HitBars(QPoint p) const;

    C3DFrame* frame_;
    QWidget* panes_[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
    SplitState state_;
    int column_ = 0;   // width of column 0
    int row_ = 0;      // height of row 0
    int dragging_ = 0; // HitBars of the drag under way
};
