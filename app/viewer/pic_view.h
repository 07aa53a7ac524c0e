// The picture viewer's scrolling view: one image buffer at a display size
// of its own, painted scaled and scrolled, with the zoom and fit commands,
// the scrolling keys, the drag with the caption hidden and the popup menu.
#pragma once

#include "app/views/image_painter.h"
#include "platform/ui/command.h"

#include <QAbstractScrollArea>
#include <QRect>
#include <QSize>

class CPicFrame;

// What a scrolling key does: the axis (0 none, 1 horizontal, 2 vertical),
// the direction (-1 back, +1 on) and whether it moves by a page.
struct ScrollKeyAction {
    int axis = 0;
    int direction = 0;
    bool page = false;
};
ScrollKeyAction scroll_key_action(int virtualKey, bool ctrl, bool shift);

class CPicView : public QAbstractScrollArea, public CCmdTarget {
    Q_OBJECT
public:
    explicit CPicView(CPicFrame* frame);

    void OnInitialUpdate();
    // Changes the display size: scroll ranges follow and the view repaints.
    void SetDisplaySize(int width, int height);
    // The image changed inside the rectangle (image pixels).
    void UpdateImageRect(const Rect& rect, int updateNow);
    // Resizes the frame so that the client area shows the display size.
    void ResizeParentToFit();

    // The client area the image is shown in, scroll bars taken off.
    QSize ClientSize() const;
    QPoint ScrollPosition() const;
    QSize DisplaySize() const { return QSize(displayWidth, displayHeight); }
    QSize ImageSize() const;

    COffscreenBitmap* bitmap = nullptr;
    CImagePainter painter;
    int32_t displayWidth = 0;
    int32_t displayHeight = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void Zoom(unsigned command);
    void FitWidth();
    void FitHeight();
    void FitBoth();
    void UpdateScrollBars();

    CPicFrame* frame_;
};
