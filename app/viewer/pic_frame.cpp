#include "app/viewer/pic_frame.h"

#include "display/offscreen_bitmap.h"
#include "display/rect_ops.h"
#include "app/viewer/pic_view.h"
#include "app/viewer/picture_io.h"
#include "app/viewer/render_output_link.h"
#include "app/viewer/viewer_commands.h"
#include "app/viewer/viewer_icon.h"
#include "core/kernel/message_sink.h"
#include "platform/ui/command_center.h"
#include "platform/ui/tracking.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>

void CPicFrameSink::UpdateRect(const Rect& rect)
{
    if (owner && owner->view)
        owner->view->UpdateImageRect(rect, 1);
}

void CPicFrameSink::SetTitle(const char* text)
{
    if (owner)
        owner->setWindowTitle(QString::fromUtf8(text ? text : ""));
}

CPicFrame::CPicFrame() : QWidget(nullptr, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    sink.owner = this;
    chooseOutputFile = choose_output_file_plain;

    on_command(ID_PIC_RESTORE, [this] { OnSysCommand(ID_PIC_RESTORE); });
    on_command(ID_PIC_MINIMIZE, [this] { OnSysCommand(ID_PIC_MINIMIZE); });
    on_command(ID_PIC_MAXIMIZE, [this] { OnSysCommand(ID_PIC_MAXIMIZE); });
    on_command(ID_PIC_CANCEL, [this] { OnCancel(); });
    on_command(ID_PIC_CLOSE, [this] { QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection); });
    on_command(ID_PIC_SAVE_AS, [this] { OnSaveAs(); });
    on_command(ID_PIC_HIDE_CAPTION, [this] { ToggleCaption(); });
    for (unsigned id : {ID_PIC_RESTORE, ID_PIC_MINIMIZE, ID_PIC_MAXIMIZE, ID_PIC_CANCEL,
                        ID_PIC_CLOSE, ID_PIC_SAVE_AS, ID_PIC_HIDE_CAPTION})
        on_update(id, [this, id](CCmdUI& ui) {
            const ViewerState state = State();
            ui.Enable(viewer_command_enabled(id, state));
            if (id == ID_PIC_HIDE_CAPTION)
                ui.SetCheck(viewer_command_checked(id, state) ? 1 : 0);
        });
    commands_ = new CommandCenter([this] {
        CommandRoute route;
        route.frame = this;
        return route;
    }, this);
}

CPicFrame::~CPicFrame()
{
    if (ownsBitmap)
        delete bitmap;
    bitmap = nullptr;
}

int CPicFrame::Create(const std::string& title, QWidget* parent)
{
    if (parent)
        setParent(parent, Qt::Window);
    setWindowTitle(QString::fromStdString(title));
    return OnCreateClient();
}

int CPicFrame::OnCreateClient()
{
    setWindowIcon(viewer_icon());
    view = new CPicView(this);
    view->bitmap = bitmap;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view);
    return 1;
}

void CPicFrame::InitialUpdate()
{
    if (view) {
        view->bitmap = bitmap;
        view->OnInitialUpdate();
    }
    if (QScreen* screen = this->screen()) {
        // Never larger than the screen's free area (the view scrolls the
        // rest), and offset from the viewers already open.
        const QRect area = screen->availableGeometry();
        // The window system's frame is known once the window exists.
        create();
        const QSize decoration = frameGeometry().size() - size();
        const QSize fitted = size_within_area(frameGeometry().size(), area.size());
        if (fitted != frameGeometry().size())
            resize(fitted - decoration);
        const QPoint at = cascade_position(area, frameGeometry().size(), OtherViewerPlaces(), kCascadeStep);
        if (at != pos())
            move(at);
    }
    show();
}

std::vector<QPoint> CPicFrame::OtherViewerPlaces() const
{
    std::vector<QPoint> places;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible() && qobject_cast<CPicFrame*>(window))
            places.push_back(window->pos());
    return places;
}

bool CPicFrame::OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info)
{
    if (view && view->OnCmdMsg(id, code, extra, info))
        return true;
    return CCmdTarget::OnCmdMsg(id, code, extra, info);
}

ViewerState CPicFrame::State() const
{
    ViewerState s;
    s.minimised = isMinimized();
    s.maximised = isMaximized();
    s.has_bitmap = bitmap != nullptr;
    s.owns_bitmap = ownsBitmap != 0;
    s.has_render_output = renderOutput != nullptr;
    s.closable = closable != 0;
    s.caption_hidden = captionHidden_;
    return s;
}

QMenu* CPicFrame::PopupMenu()
{
    if (!popup_) {
        const MenuTable& table = picture_viewer_menu();
        if (!table.items.empty())
            popup_ = commands_->build_popup(table.items.front(), this);
    }
    return popup_;
}

void CPicFrame::ShowPopupMenu(QPoint screenPoint)
{
    if (capture_widget() || QWidget::mouseGrabber() || isMinimized())
        return;
    // Centred across the point, its top at the point, as the panes' menu.
    if (QMenu* menu = PopupMenu())
        menu->popup(screenPoint - QPoint(menu->sizeHint().width() / 2, 0));
}

int CPicFrame::TrackMove(QPoint screenPoint)
{
    if (capture_widget() || QWidget::mouseGrabber() || isMinimized() || isMaximized() ||
        !captionHidden_ || !view)
        return 0;
    // The window goes as far as the mouse went on the screen from the press.
    // The view moves with the window, so the mouse's place in the view's own
    // coordinates shifts under every move; the tracker takes them from the
    // event's screen position at that moment, and they are turned back into
    // it at once.
    // The drag places the client area, whose place on the screen the window
    // system reports as it stands. The frame around it changed when the
    // caption went, and the window system may tell its new size only later,
    // during the drag: a start taken with the old frame would make the first
    // move jump by the caption's height.
    const QPoint start = geometry().topLeft();
    CPicView* capture = view;
    TrackHandlers handlers;
    handlers.on_move = [this, capture, start, screenPoint](QPoint at) {
        setGeometry(QRect(start + (capture->mapToGlobal(at) - screenPoint), size()));
    };
    // A close or an end of the window while the drag runs is carried out
    // once the drag is over: this call and its callers still use the frame.
    tracking_ = true;
    const int result = track_mouse(capture, handlers);
    tracking_ = false;
    if (deleteAfterTracking_) {
        deleteAfterTracking_ = false;
        deleteLater();
        return 0;
    }
    if (result != TRACK_ACCEPTED) {
        setGeometry(QRect(start, size()));
        return 0;
    }
    return geometry().topLeft() != start ? 1 : 0;
}

bool CPicFrame::event(QEvent* event)
{
    if (event->type() == QEvent::DeferredDelete && tracking_) {
        deleteAfterTracking_ = true;
        return true;
    }
    return QWidget::event(event);
}

void CPicFrame::DestroyWindow()
{
    if (destroying_)
        return;
    destroying_ = true;
    hide();
    deleteLater();
}

void CPicFrame::OnSysCommand(unsigned command)
{
    switch (command) {
    case ID_PIC_RESTORE:
        showNormal();
        break;
    case ID_PIC_MINIMIZE:
        showMinimized();
        break;
    case ID_PIC_MAXIMIZE:
        showMaximized();
        break;
    default:
        break;
    }
}

bool CPicFrame::AskCancelRendering()
{
    MessageRequest request;
    request.window = this;
    request.text = "Cancel rendering in progress ?";
    request.caption = "Solvane";
    request.buttons = MESSAGE_YES_NO;
    request.default_button = 1;
    return show_message(request) == ANSWER_YES;
}

void CPicFrame::EndRenderOutput()
{
    CViewerRenderOutput* output = renderOutput;
    renderOutput = nullptr;
    if (renderOutputs)
        renderOutputs->RemoveRenderOutput(output);
    delete output;
}

void CPicFrame::OnCancel()
{
    if (!renderOutput || !AskCancelRendering())
        return;
    cancelled = 1;
    EndRenderOutput();
}

void CPicFrame::closeEvent(QCloseEvent* event)
{
    if (destroying_) {
        event->accept();
        return;
    }
    if (!closable) {
        event->ignore();
        return;
    }
    if (!renderOutput) {
        event->accept();
        return;
    }
    event->ignore();
    if (AskCancelRendering())
        EndRenderOutput();  // the output's destructor ends this window
}

void CPicFrame::OnSaveAs()
{
    if (!bitmap || !ownsBitmap)
        return;
    PictureSaveMemory& memory = saveMemory ? *saveMemory : ownSaveMemory_;
    OutputFileChoice choice;
    choice.format = memory.format;
    choice.quality = memory.quality;
    if (!chooseOutputFile || !chooseOutputFile(this, choice))
        return;
    memory.format = choice.format;
    memory.quality = choice.quality;
    save_picture(bitmap, choice.fileName.c_str(), this, choice.format, 24, choice.quality);
}

void CPicFrame::ToggleCaption()
{
    const QSize oldClient = view ? view->size() : size();
    const bool maximised = isMaximized();
    captionHidden_ = !captionHidden_;
    setWindowFlag(Qt::FramelessWindowHint, captionHidden_);
    show();
    if (!maximised && view) {
        const QSize newClient = view->size();
        if (newClient != oldClient)
            resize(size_keeping_client(oldClient, size(), newClient));
    }
}

void CPicFrame::contextMenuEvent(QContextMenuEvent* event)
{
    ShowPopupMenu(event->globalPos());
}
