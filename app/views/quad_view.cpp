/*
 * One editor pane, either a cell of the quad view or a single view. It shows the canvas's display
 * buffer, draws a caption strip with the pane's label, and passes mouse and keyboard input to the
 * editor. A caption click activates the pane, and a double-click sends the frame this pane's
 * command. A right-click runs the Pane menu, whose choice is posted. A resize rebuilds the canvas
 * buffers, and losing focus to a pop-up or window, or losing the mouse grab, cancels the editor's
 * mode.
 */
#include "app/views/quad_view.h"

#include "app/views/painter_device.h"
#include "editors/common/generic_editor.h"
#include "platform/ui/cursors.h"
#include "platform/ui/key_input.h"
#include "resources/commands/command_table.h"
#include "resources/panes/pane_art.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace {

// The caption strip's width; caption_strip_width cuts it down to the window's width.
constexpr int kCaptionWidth = 11;
// Child ids of panes less this are the pane commands 256-511.
constexpr int kPaneCommandBase = 0xE800;

// An item showing its command's menu text from the command table.
MenuItem command_item(unsigned id)
{
    MenuItem item;
    item.kind = MenuItem::COMMAND;
    item.id = id;
    item.text = find_command(id)->menu;
    return item;
}

// Menu 135 has one Pane popup: the four view commands, a separator, then Quad.
MenuTable build_pane_menu()
{
    MenuItem popup;
    popup.kind = MenuItem::POPUP;
    popup.text = "Pane";
    popup.items = {command_item(ID_VIEW_FRONT),
                   command_item(ID_VIEW_RIGHT),
                   command_item(ID_VIEW_TOP),
                   command_item(ID_VIEW_PERSP),
                   MenuItem{MenuItem::SEPARATOR, 0, {}, {}},
                   command_item(ID_VIEW_QUAD)};
    MenuTable table;
    table.id = 135;
    table.items = {popup};
    return table;
}

} // namespace

const MenuTable& pane_menu_table()
{
    // Built once on first use and shared by every pane.
    static const MenuTable table = build_pane_menu();
    return table;
}

int caption_strip_width(int windowWidth)
{
    // Clamped to 0..11. A pane narrower than 11 pixels gives all its width to the caption, and a
    // negative width gives 0.
    return std::max(0, std::min(kCaptionWidth, windowWidth));
}

CQuadView::CQuadView(const QuadViewCreateInfo& info, QWidget* parent)
    : QWidget(parent), frame_(info.frame), editor_(info.editor), single_(info.single),
      childId_(info.childId), palette_(info.palette), bufferColors_(info.bufferColors),
      compositeColors_(info.compositeColors), hooks_(info.hooks)
{
    // A single pane stands in the frame with a sunken edge.
    border_ = single_ ? 2 : 0;
    // The editor takes the mouse from inside the edge; so do the drags that
    // track it with the capture, which count from the contents' corner.
    setContentsMargins(border_, border_, border_, border_);
    // The projection takes its view data from the frame, or none when there is no frame.
    canvas_.proj.kind = info.kind;
    canvas_.proj.view = frame_ ? frame_->PaneViewData() : nullptr;
    canvas_.accountMask = info.accountMask;
    canvas_.backdropOn = info.backdropOn;
    canvas_.backdropCentre = info.backdropCentre;
    canvas_.backdropWidth = info.backdropWidth;
    canvas_.backdropHeight = info.backdropHeight;
    // Without a shared counter the pane uses its own, so canvas_.counter is never null.
    canvas_.counter = info.counter ? info.counter : &ownCounter_;
    // canvas_ is a member, so the captured this lives as long as the canvas does. The hook is
    // checked on each poll.
    canvas_.poll = [this] {
        if (hooks_.drawPoll)
            hooks_.drawPoll();
    };
    // The first pane to find the slot empty puts its own buffer there. Each later pane takes that
    // buffer as its stateOwner.
    if (info.stateOwnerSlot) {
        if (*info.stateOwnerSlot)
            canvas_.buffer.stateOwner = *info.stateOwnerSlot;
        else
            *info.stateOwnerSlot = &canvas_.buffer;
    }
    // Mouse tracking delivers moves with no button held, so the cursor can switch between the
    // arrow and the pane cursor.
    setMouseTracking(true);
    // StrongFocus lets a click or Tab give the pane keyboard input for the editor.
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent itself fills the area it is asked to paint, so Qt does not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(pane_cursor());
    if (frame_)
        frame_->RegisterPane(this);
}

CQuadView::~CQuadView() = default;

CGenericEditor* CQuadView::editor() const
{
    // The pane's own editor comes before the frame's.
    if (editor_)
        return editor_;
    return frame_ ? frame_->Editor() : nullptr;
}

void CQuadView::ClearBackdrop()
{
    canvas_.ClearBackdrop();
    update();
}

void CQuadView::OnActivateView(int activate)
{
    // Any non-zero activate counts as 1.
    active_ = activate ? 1 : 0;
    // Activating tells the frame which kind of view is current. Only the caption is repainted,
    // since only its colours depend on active_.
    if (active_ && frame_)
        frame_->SetCurrentPaneKind(kind());
    update(CaptionArea());
}

void CQuadView::CancelMode()
{
    // With no editor, a cancel does nothing.
    if (CGenericEditor* e = editor())
        e->OnCancelMode(this);
}

void CQuadView::resizeEvent(QResizeEvent*)
{
    // The border counts on both sides, the caption takes up to 11 pixels of the inner width, and
    // the rest is the client. Example: a single pane 300 wide has inner 296, caption 11 and client
    // 285.
    int inner = std::max(0, width() - 2 * border_);
    captionWidth_ = caption_strip_width(inner);
    int cw = inner - captionWidth_;
    int ch = std::max(0, height() - 2 * border_);
    // Only a single pane brackets its resize with the viewsResizing and viewsResized hooks.
    if (single_ && hooks_.viewsResizing)
        hooks_.viewsResizing();
    canvas_.SetClientRect(Rect{0, 0, cw, ch});
    // The client rectangle is always updated. The buffers are rebuilt, and the pane repainted,
    // only when there are none yet or their size differs.
    if (!canvas_.buffer.HasBits() || canvas_.buffer.Width() != cw ||
        canvas_.buffer.Height() != ch) {
        canvas_.RebuildBuffers(cw, ch, bufferColors_, compositeColors_);
        update();
    }
    if (single_ && hooks_.viewsResized)
        hooks_.viewsResized();
}

void CQuadView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The sunken edge is drawn in widget coordinates; all later drawing is shifted to the
    // contents' corner.
    if (border_)
        qDrawShadePanel(&painter, rect(), palette(), true, border_);
    painter.translate(border_, border_);
    // The update area in contents coordinates, cut to the client, so the caption strip is left to
    // PaintCaption.
    QRect paint = event->rect().translated(-border_, -border_) &
                  QRect(0, 0, canvas_.clientRect.right, canvas_.clientRect.bottom);
    const CDisplayBuffer& buf = canvas_.buffer;
    if (buf.HasBits()) {
        // A composite buffer that has pixels is shown in place of the plain buffer.
        const CDisplayBuffer* shown = canvas_.compositeBuffer && canvas_.compositeBuffer->HasBits()
                                          ? canvas_.compositeBuffer.get()
                                          : &buf;
        QRect inside = paint & QRect(0, 0, shown->Width(), shown->Height());
        if (!inside.isEmpty()) {
            CPainterDevice device(painter);
            shown->Blit(inside.x(), inside.y(), inside.width(), inside.height(), device, inside.x(),
                        inside.y());
        }
        // Only the client area outside the buffer gets the background.
        QRegion outside = QRegion(paint) - QRegion(0, 0, buf.Width(), buf.Height());
        for (const QRect& r : outside)
            painter.fillRect(r, palette().window());
    } else if (!paint.isEmpty()) {
        // Without a buffer, the client is painted white.
        painter.fillRect(paint, Qt::white);
    }
    // The translation is undone so the caption is painted in widget coordinates.
    painter.resetTransform();
    PaintCaption(painter);
}

void CQuadView::PaintCaption(QPainter& painter)
{
    // A pane with no caption width draws no caption.
    if (captionWidth_ <= 0)
        return;
    QRect strip = CaptionArea();
    QPalette::ColorGroup group = active_ ? QPalette::Active : QPalette::Inactive;
    // An active pane uses the highlight colours. An inactive pane uses Mid with window-coloured
    // text, both taken from the Active group.
    QColor back = active_ ? palette().color(group, QPalette::Highlight)
                          : palette().color(QPalette::Active, QPalette::Mid);
    QColor text = active_ ? palette().color(group, QPalette::HighlightedText)
                          : palette().color(QPalette::Active, QPalette::Window);
    painter.fillRect(strip, back);
    int k = kind();
    // A kind outside 0 to 3 gets the coloured strip without a label.
    if (k < 0 || k > 3)
        return;
    const PaneArtBitmap& label = kPaneLabels[k];
    // Centred in the strip, cut where the strip is smaller.
    int x0 = strip.x() + (strip.width() - label.width) / 2;
    int y0 = strip.y() + (strip.height() - label.height) / 2;
    painter.save();
    painter.setClipRect(strip);
    // The label is a 1-bit bitmap with the leftmost pixel in the high bit, and each set bit
    // becomes one pixel in the text colour. Example: x 10 reads bit 0x20 of byte 1.
    for (int y = 0; y < label.height; ++y)
        for (int x = 0; x < label.width; ++x)
            if (label.bits[y * label.rowBytes + x / 8] & (0x80 >> (x % 8)))
                painter.fillRect(x0 + x, y0 + y, 1, 1, text);
    painter.restore();
}

unsigned CQuadView::RunPaneMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    // Items come from the first popup of menu 135. Each action stores its command id in its data;
    // separators carry none.
    for (const MenuItem& item : pane_menu_table().items.front().items) {
        if (item.kind == MenuItem::SEPARATOR)
            menu.addSeparator();
        else
            menu.addAction(QString::fromStdString(item.text))->setData(item.id);
    }
    // Centred on the cursor.
    QPoint at = globalPos - QPoint(menu.sizeHint().width() / 2, 0);
    // exec blocks until the menu closes; 0 means nothing was chosen.
    QAction* chosen = menu.exec(at);
    return chosen ? chosen->data().toUInt() : 0;
}

void CQuadView::CaptionPress(QMouseEvent* event, bool doubleClick)
{
    if (event->button() == Qt::LeftButton) {
        if (doubleClick) {
            // A caption double-click runs this pane's own command at once, through the frame.
            if (frame_)
                frame_->OnPaneCommand(unsigned(childId_ - kPaneCommandBase));
        } else if (frame_) {
            // A single click makes this the frame's active pane; without a frame the pane
            // activates itself.
            frame_->SetActivePane(this);
        } else {
            OnActivateView(1);
        }
    } else if (event->button() == Qt::RightButton && !doubleClick) {
        // The chosen command runs after this handler has returned: Quad and
        // the single views destroy the panes, this one with them.
        unsigned id = RunPaneMenu(event->globalPosition().toPoint());
        // Nothing is posted when the menu was dismissed or there is no frame.
        if (id && frame_)
            frame_->PostCommand(id);
    }
}

void CQuadView::MouseToEditor(QMouseEvent* event, MouseSlot left, MouseSlot right)
{
    CGenericEditor* e = editor();
    if (!e)
        return;
    QPoint p = event->position().toPoint() - QPoint(border_, border_);
    int flags = mouse_key_flags(event->buttons(), event->modifiers());
    // Only the left and right buttons reach the editor. Member pointers let press, release and
    // double-click share this routing.
    if (event->button() == Qt::LeftButton)
        (e->*left)(this, 1, flags, p.x(), p.y());
    else if (event->button() == Qt::RightButton)
        (e->*right)(this, 1, flags, p.x(), p.y());
}

void CQuadView::mousePressEvent(QMouseEvent* event)
{
    // A press on the caption is handled by the pane and one in the client goes to the editor; a
    // press anywhere else is ignored.
    if (InCaption(event->position().toPoint()))
        CaptionPress(event, false);
    else if (InClient(event->position().toPoint()))
        MouseToEditor(event, &CGenericEditor::OnLButtonDown, &CGenericEditor::OnRButtonDown);
}

void CQuadView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (InCaption(event->position().toPoint()))
        CaptionPress(event, true);
    else if (InClient(event->position().toPoint()))
        MouseToEditor(event, &CGenericEditor::OnLButtonDblClk, &CGenericEditor::OnRButtonDblClk);
}

void CQuadView::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the client is not forwarded, even after a drag that began inside.
    if (InClient(event->position().toPoint()))
        MouseToEditor(event, &CGenericEditor::OnLButtonUp, &CGenericEditor::OnRButtonUp);
}

void CQuadView::mouseMoveEvent(QMouseEvent* event)
{
    QPoint p = event->position().toPoint();
    // Outside the client area only a drag that began inside goes on to the
    // editor.
    if (!InClient(p) && event->buttons() == Qt::NoButton) {
        set_arrow_cursor(this);
        return;
    }
    // Inside the client, or while any button is held, the pane cursor is restored and the position
    // is made relative to the contents.
    setCursor(pane_cursor());
    p -= QPoint(border_, border_);
    if (CGenericEditor* e = editor())
        e->OnMouseMove(this, 1, mouse_key_flags(event->buttons(), event->modifiers()), p.x(),
                       p.y());
}

void CQuadView::keyPressEvent(QKeyEvent* event)
{
    CGenericEditor* e = editor();
    if (!e)
        return;
    KeyMessage m = key_message(*event);
    // A key with no virtual-key code skips OnKeyDown but can still send characters.
    if (m.vk)
        e->OnKeyDown(m.vk, m.repeat, m.flags);
    // A key that gives characters sends them after the key itself.
    const QString text = event->text();
    // Each UTF-16 unit of the text is sent as its own character, with the key's repeat count and
    // flags.
    for (QChar c : text)
        e->OnChar(c.unicode(), m.repeat, m.flags);
}

void CQuadView::keyReleaseEvent(QKeyEvent* event)
{
    CGenericEditor* e = editor();
    // Auto-repeat releases are dropped, so the editor sees one key-up per physical release.
    if (!e || event->isAutoRepeat())
        return;
    KeyMessage m = key_message(*event);
    if (m.vk)
        e->OnKeyUp(m.vk, m.repeat, m.flags);
}

void CQuadView::focusOutEvent(QFocusEvent* event)
{
    // Losing the keyboard to a pop-up or another window ends any mode that
    // waits for the mouse.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        CancelMode();
    // The base handler still runs for every focus loss.
    QWidget::focusOutEvent(event);
}

bool CQuadView::event(QEvent* event)
{
    // Losing the mouse grab also cancels the editor's mode; the event then goes on to QWidget as
    // usual.
    if (event->type() == QEvent::UngrabMouse)
        CancelMode();
    return QWidget::event(event);
}
