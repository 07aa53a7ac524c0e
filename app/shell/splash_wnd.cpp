#include "app/shell/splash_wnd.h"

#include "platform/ui/timers.h"
#include "resources/splash/splash_art.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

// One per process by nature: the program shows one splash window at its
// start, and the input prefilter that closes it has no window to ask.
int g_enabled = 0;
CSplashWnd* g_instance = nullptr;

} // namespace

QImage splash_picture()
{
    QImage picture;
    picture.loadFromData(splash_art_data(), static_cast<int>(splash_art_size()), "PNG");
    return picture;
}

CSplashWnd::CSplashWnd(const QImage& picture, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), picture_(picture)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    setFixedSize(picture.size());
    timers_ = new TimerSet(this);
    g_instance = this;
}

CSplashWnd::~CSplashWnd()
{
    if (g_instance == this)
        g_instance = nullptr;
}

void CSplashWnd::EnableSplashScreen(int enable)
{
    g_enabled = enable;
}

CSplashWnd* CSplashWnd::Instance()
{
    return g_instance;
}

void CSplashWnd::ShowSplashScreen(QWidget* parent)
{
    if (!g_enabled || g_instance)
        return;
    QImage picture = splash_picture();
    if (picture.isNull())
        return;
    auto* splash = new CSplashWnd(picture, parent);
    // Centred on the owner's placed rectangle, or on the screen without an
    // owner.
    QRect area = parent ? parent->frameGeometry()
                 : QGuiApplication::primaryScreen()
                     ? QGuiApplication::primaryScreen()->availableGeometry()
                     : QRect(0, 0, picture.width(), picture.height());
    QRect frame(QPoint(0, 0), picture.size());
    frame.moveCenter(area.center());
    splash->move(frame.topLeft());
    splash->timers_->set_timer(1, kShowTime, [splash](int) { splash->HideSplashScreen(); });
    splash->show();
    splash->repaint();
}

int CSplashWnd::PreTranslateAppMessage(QObject*, QEvent* event)
{
    if (!g_instance)
        return 0;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed, so that no accelerator fires; the key press that follows
        // closes the splash window.
        event->accept();
        return 1;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        g_instance->HideSplashScreen();
        return 1;
    default:
        return 0;
    }
}

void CSplashWnd::HideSplashScreen()
{
    timers_->kill_timer(1);
    if (g_instance == this)
        g_instance = nullptr;
    QWidget* owner = parentWidget();
    close();
    if (owner)
        owner->update();
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}
