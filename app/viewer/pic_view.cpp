/*
 * Shows one offscreen bitmap in a scroll area at a display size kept apart from the image size.
 * Zoom and fit commands change only displayWidth and displayHeight, and the scroll bars and the
 * painting follow from them. SetDisplaySize is where the size changes: it resets the image
 * painter, sets the scroll ranges from ClientSize and repaints. 24-bit bitmaps are painted through
 * CImagePainter and 8-bit ones through a QImage. Keys scroll through the scroll bars' own actions,
 * and mouse presses go to the owning frame for its drag and its popup menu.
 */
#include "app/viewer/pic_view.h"

#include "display/offscreen_bitmap.h"
#include "app/viewer/pic_frame.h"
#include "app/viewer/viewer_commands.h"
#include "app/viewer/viewer_rules.h"
#include "app/views/painter_device.h"
#include "platform/ui/key_input.h"

#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace {

// A bitmap of another depth than 24 bits (the painter takes only those) as
// a top-down image: shared with the store when the store is top-down, a
// flipped copy otherwise.
QImage bitmap_image(const COffscreenBitmap& bitmap)
{
    // A bitmap without pixels, or of any depth other than 8 or 24, gives a null image, which
    // paintEvent skips, so only the background is drawn.
    const int depth = bitmap.BitCount();
    if (!bitmap.bits || (depth != 8 && depth != 24))
        return QImage();
    const QImage::Format format = depth == 8 ? QImage::Format_Indexed8 : QImage::Format_BGR888;
    // The QImage wraps the bitmap's bits at the store's row length without copying them, so it is
    // valid only while the bitmap's store lives.
    QImage image(bitmap.bits, bitmap.Width(), bitmap.Height(), bitmap.RowBytes(), format);
    if (depth == 8) {
        QList<QRgb> table;
        const RgbQuad* colors = dib_colors(bitmap.dib.header);
        // The table always takes 256 entries from the header's colours, whatever number of colours
        // the bitmap uses.
        for (int i = 0; i < 256; ++i)
            table.push_back(qRgb(colors[i].red, colors[i].green, colors[i].blue));
        image.setColorTable(table);
    }
    // A bottom-up store holds its last row first in memory, so the vertical mirror, a copy, puts
    // the picture's first row on top.
    return bitmap.dib.IsTopDown() ? image : image.mirrored(false, true);
}

} // namespace

// Arrows step one line on their axis, or one page with Ctrl; Page Up and Page Down step one page
// vertically (horizontally with Shift), or one line with Ctrl. For example Ctrl+Page Down gives
// {2, +1, false}, one single step down. Any other key gives axis 0, which keyPressEvent passes on
// to the base class.
ScrollKeyAction scroll_key_action(int vk, bool ctrl, bool shift)
{
    switch (vk) {
    case VK_LEFT:
        return {1, -1, ctrl};
    case VK_RIGHT:
        return {1, +1, ctrl};
    case VK_UP:
        return {2, -1, ctrl};
    case VK_DOWN:
        return {2, +1, ctrl};
    case VK_PRIOR:
        return {shift ? 1 : 2, -1, !ctrl};
    case VK_NEXT:
        return {shift ? 1 : 2, +1, !ctrl};
    default:
        return {};
    }
}

CPicView::CPicView(CPicFrame* frame) : QAbstractScrollArea(frame), frame_(frame)
{
    setFocusPolicy(Qt::StrongFocus);
    // A small picture gets a small window: the scroll bars set no minimum.
    setMinimumSize(1, 1);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    // Each zoom command calls Zoom with its own id, which zoom_display_size turns into a display
    // size.
    for (unsigned id : {ID_PIC_NORMAL, ID_PIC_ZOOM_2X, ID_PIC_ZOOM_4X, ID_PIC_ZOOM_8X, ID_PIC_HALF,
                        ID_PIC_QUARTER, ID_PIC_EIGHTH})
        on_command(id, [this, id] { Zoom(id); });
    on_command(ID_PIC_FIT_WIDTH, [this] { FitWidth(); });
    on_command(ID_PIC_FIT_HEIGHT, [this] { FitHeight(); });
    on_command(ID_PIC_FIT_BOTH, [this] { FitBoth(); });
    on_command(ID_PIC_SIZE_TO_FIT, [this] { ResizeParentToFit(); });
    // Only Size to Fit has an enable rule here, judged from the frame's State with the same rules
    // the frame's own commands use.
    on_update(ID_PIC_SIZE_TO_FIT, [this](CCmdUI& ui) {
        ui.Enable(viewer_command_enabled(ID_PIC_SIZE_TO_FIT, frame_->State()));
    });
}

// Without a bitmap this is an invalid QSize, which isEmpty reports as empty, so UpdateImageRect
// then does nothing.
QSize CPicView::ImageSize() const
{
    return bitmap ? QSize(bitmap->Width(), bitmap->Height()) : QSize();
}

QSize CPicView::ClientSize() const
{
    const QSize area = contentsRect().size();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Each bar takes room from the other axis, so one bar can make the other needed. Example: area
    // 400×300, bar 16, display 500×290: needH is true, then needV is 290 > 284, so the client is
    // 384×284.
    bool needH = displayWidth > area.width();
    bool needV = displayHeight > area.height();
    if (needH && !needV)
        needV = displayHeight > area.height() - bar;
    if (needV && !needH)
        needH = displayWidth > area.width() - bar;
    return QSize(std::max(0, area.width() - (needV ? bar : 0)),
                 std::max(0, area.height() - (needH ? bar : 0)));
}

QPoint CPicView::ScrollPosition() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CPicView::UpdateScrollBars()
{
    const QSize client = ClientSize();
    const QSize area = contentsRect().size();
    // A bar is switched on exactly when ClientSize took room for it, so the bars match the size
    // that paintEvent and the ranges use.
    const bool needH = client.height() < area.height();
    const bool needV = client.width() < area.width();
    setHorizontalScrollBarPolicy(needH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(needV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // The range is the display size minus the client size: display 500, client 384 gives 0 to 116;
    // the single step is a tenth of the client, at least 1.
    h->setRange(0, std::max(0, displayWidth - client.width()));
    v->setRange(0, std::max(0, displayHeight - client.height()));
    h->setPageStep(std::max(1, client.width()));
    v->setPageStep(std::max(1, client.height()));
    h->setSingleStep(std::max(1, client.width() / 10));
    v->setSingleStep(std::max(1, client.height() / 10));
}

void CPicView::SetDisplaySize(int width, int height)
{
    // An unchanged size returns here, so the painter is not reset and nothing repaints.
    if (width == displayWidth && height == displayHeight)
        return;
    painter.Reset();
    displayWidth = width;
    displayHeight = height;
    UpdateScrollBars();
    viewport()->update();
}

void CPicView::OnInitialUpdate()
{
    // Setting -1 makes SetDisplaySize see a change even when the image matches the old display
    // size, so the painter is reset and the scroll bars are set for this bitmap.
    displayWidth = -1;
    const QSize image = ImageSize();
    SetDisplaySize(image.width(), image.height());
    // The second pass measures the frame's size around the client again after the first resize has
    // gone through the layout.
    for (int pass = 0; pass < 2; ++pass)
        ResizeParentToFit();
}

void CPicView::ResizeParentToFit()
{
    // The frame's size around the client area, scroll bars not counted.
    const QSize outside = frame_->size() - contentsRect().size();
    const QSize wanted = QSize(std::max(displayWidth, 1), std::max(displayHeight, 1)) + outside;
    frame_->resize(wanted);
    // Activating the layout resizes the view at once, so UpdateScrollBars reads its new size
    // instead of the old one.
    if (frame_->layout())
        frame_->layout()->activate();
    UpdateScrollBars();
}

void CPicView::UpdateImageRect(const Rect& rect, int updateNow)
{
    const QSize image = ImageSize();
    if (image.isEmpty())
        return;
    // The image-pixel rectangle is scaled to display pixels and handed to the painter in display
    // coordinates; only then is it moved by the scroll position and clipped to the client area for
    // the repaint.
    QRect scaled = scale_image_rect(QRect(rect.left, rect.top, rect.right - rect.left,
                                          rect.bottom - rect.top),
                                    image, DisplaySize());
    painter.PaintRect(Rect{scaled.left(), scaled.top(), scaled.left() + scaled.width(),
                           scaled.top() + scaled.height()},
                      displayWidth, displayHeight);
    scaled.translate(-ScrollPosition());
    scaled &= QRect(QPoint(0, 0), ClientSize());
    if (scaled.isEmpty())
        return;
    if (updateNow)
        viewport()->repaint(scaled);
    else
        viewport()->update(scaled);
}

void CPicView::Zoom(unsigned command)
{
    if (!bitmap)
        return;
    // The size comes from the image size, not the current display size, so repeated zooms do not
    // multiply.
    const QSize size = zoom_display_size(command, ImageSize());
    SetDisplaySize(size.width(), size.height());
}

void CPicView::FitWidth()
{
    if (!bitmap)
        return;
    const QSize old = DisplaySize();
    // With a 1×1 display no scroll bar is counted, so ClientSize gives the full width. If the
    // fitted height then brings a vertical bar, the client narrows and the second pass fits to the
    // narrower width; after two passes the last size stays.
    SetDisplaySize(1, 1);
    for (int pass = 0; pass < 2; ++pass) {
        const int w = ClientSize().width();
        // A collapsed client area (width 0) puts the old display size back.
        if (w <= 0) {
            SetDisplaySize(old.width(), old.height());
            return;
        }
        SetDisplaySize(w, fit_height_for_width(ImageSize(), w));
        if (ClientSize().width() == w)
            return;
    }
}

void CPicView::FitHeight()
{
    if (!bitmap)
        return;
    const QSize old = DisplaySize();
    SetDisplaySize(1, 1);
    for (int pass = 0; pass < 2; ++pass) {
        const int h = ClientSize().height();
        if (h <= 0) {
            SetDisplaySize(old.width(), old.height());
            return;
        }
        // As FitWidth, with the axes swapped: the width follows the height through
        // fit_width_for_height.
        SetDisplaySize(fit_width_for_height(ImageSize(), h), h);
        if (ClientSize().height() == h)
            return;
    }
}

void CPicView::FitBoth()
{
    if (!bitmap)
        return;
    const QSize old = DisplaySize();
    SetDisplaySize(1, 1);
    // The display takes the whole client area; the image's proportions are not kept.
    const QSize client = ClientSize();
    if (client.isEmpty())
        SetDisplaySize(old.width(), old.height());
    else
        SetDisplaySize(client.width(), client.height());
}

void CPicView::paintEvent(QPaintEvent*)
{
    QPainter qp(viewport());
    const QRect client(QPoint(0, 0), viewport()->size());
    const QColor background = palette().color(QPalette::Window);
    if (!bitmap) {
        qp.fillRect(client, background);
        return;
    }
    const QPoint scroll = ScrollPosition();
    // The image occupies the display size, shifted up and left by the scroll position.
    const QRect target(-scroll, DisplaySize());
    // Only the area outside the image is erased.
    const QRegion outside = QRegion(client).subtracted(QRegion(target));
    for (const QRect& r : outside)
        qp.fillRect(r, background);
    // 24-bit bitmaps go through the image painter with the scroll and client size; other depths
    // are drawn scaled by QPainter onto the same target.
    if (bitmap->BitCount() == 24) {
        painter.source = bitmap;
        painter.scaledWidth = displayWidth;
        painter.scaledHeight = displayHeight;
        painter.scrollX = scroll.x();
        painter.scrollY = scroll.y();
        const QSize size = ClientSize();
        painter.clientWidth = size.width();
        painter.clientHeight = size.height();
        CPainterDevice device(qp);
        painter.Paint(device);
        return;
    }
    const QImage image = bitmap_image(*bitmap);
    if (!image.isNull())
        qp.drawImage(target, image);
}

void CPicView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CPicView::scrollContentsBy(int, int)
{
    // paintEvent reads the scroll bars' values itself, so a scroll needs only a repaint of the
    // whole viewport.
    viewport()->update();
}

void CPicView::keyPressEvent(QKeyEvent* event)
{
    // The key is turned into a virtual key code so that scroll_key_action works on the same codes
    // the rest of the program uses.
    const int vk = virtual_key_from_qt(event->key(), event->modifiers());
    const ScrollKeyAction action = scroll_key_action(
        vk, event->modifiers() & Qt::ControlModifier, event->modifiers() & Qt::ShiftModifier);
    if (action.axis == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    QScrollBar* bar = action.axis == 1 ? horizontalScrollBar() : verticalScrollBar();
    const QAbstractSlider::SliderAction step =
        action.page ? (action.direction < 0 ? QAbstractSlider::SliderPageStepSub
                                            : QAbstractSlider::SliderPageStepAdd)
                    : (action.direction < 0 ? QAbstractSlider::SliderSingleStepSub
                                            : QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(step);
}

void CPicView::mousePressEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    // The press is not passed to the base class; a left press asks the frame for its drag, which
    // declines in most states, and a right press asks for its popup menu.
    if (event->button() == Qt::LeftButton)
        frame_->TrackMove(global);
    else if (event->button() == Qt::RightButton)
        frame_->ShowPopupMenu(global);
}
