/*
 * Translates between Qt key events and virtual keys, builds key messages and accelerator
 * sequences, and runs two application-wide event filters. PrefilterHub is created once on demand
 * and passes each widget input event through the registered filters, newest first. check_interrupt
 * installs a short-lived InterruptFilter and delivers the pending queue through it while
 * swallowing input. It then posts back the commands and window closes that the filter held.
 * interrupt_active is read by the idle pump through interrupt_poll_active.
 */
#include "platform/ui/key_input.h"

#include "platform/ui/command_center.h"
#include "platform/ui/resource_tables.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <map>
#include <vector>

namespace {

// Tab and Backtab share a virtual key, and so do Return and Enter, so a reverse lookup finds the
// first pair: VK_TAB gives Key_Tab and VK_RETURN gives Key_Return.
struct KeyPair {
    int vk;
    int qt_key;
};

// Keys whose virtual key is not simply their letter, digit or F number.
const KeyPair key_pairs[] = {
    {VK_BACK, Qt::Key_Backspace},  {VK_TAB, Qt::Key_Tab},       {VK_TAB, Qt::Key_Backtab},
    {VK_RETURN, Qt::Key_Return},   {VK_RETURN, Qt::Key_Enter},  {VK_SHIFT, Qt::Key_Shift},
    {VK_CONTROL, Qt::Key_Control}, {VK_MENU, Qt::Key_Alt},      {VK_PAUSE, Qt::Key_Pause},
    {VK_ESCAPE, Qt::Key_Escape},   {VK_SPACE, Qt::Key_Space},   {VK_PRIOR, Qt::Key_PageUp},
    {VK_NEXT, Qt::Key_PageDown},   {VK_END, Qt::Key_End},       {VK_HOME, Qt::Key_Home},
    {VK_LEFT, Qt::Key_Left},       {VK_UP, Qt::Key_Up},         {VK_RIGHT, Qt::Key_Right},
    {VK_DOWN, Qt::Key_Down},       {VK_INSERT, Qt::Key_Insert}, {VK_DELETE, Qt::Key_Delete},
};

// Keypad keys other than the digits.
const KeyPair keypad_pairs[] = {
    {VK_MULTIPLY, Qt::Key_Asterisk}, {VK_ADD, Qt::Key_Plus},     {VK_SUBTRACT, Qt::Key_Minus},
    {VK_DECIMAL, Qt::Key_Period},    {VK_DIVIDE, Qt::Key_Slash},
};

class PrefilterHub : public QObject {
public:
    explicit PrefilterHub(QObject* parent) : QObject(parent) {}
    std::vector<std::pair<int, InputFilter>> filters;
    // Handles start at 1, so 0 from add_input_prefilter means there is no hub.
    int next_handle = 1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (filters.empty() || !watched->isWidgetType() || !is_input_event(*event))
            return false;
        // Copy: a filter may remove itself (the splash window closes).
        auto current = filters;
        // Walking backwards makes the newest filter see the event first; the first one that
        // returns true consumes it, and the older ones don't run.
        for (auto it = current.rbegin(); it != current.rend(); ++it) {
            if (it->second(watched, event))
                return true;
        }
        return false;
    }
};

// One per process by nature: it filters the application's one input queue
// (the splash window offers itself every press this way).
PrefilterHub* prefilter_hub()
{
    // The hub is parented to qApp. The QPointer notices when the hub is deleted with the
    // application, so a later call builds a new hub if an application exists and returns null
    // otherwise.
    static QPointer<PrefilterHub> hub;
    if (!hub && qApp) {
        hub = new PrefilterHub(qApp);
        qApp->installEventFilter(hub);
    }
    return hub;
}

// One per process by nature: the poll consumes the application's one input
// queue, so a poll started inside another (from a handler it delivers)
// must not run.
bool interrupt_active = false;

// Swallows input while check_interrupt delivers the queue.
class InterruptFilter : public QObject {
public:
    // The loop level of the poll; a dialog that a timer opens meanwhile runs
    // a loop of its own and gets its input as usual.
    int level = QThread::currentThread()->loopLevel();
    bool interrupted = false;
    std::vector<std::pair<QPointer<QObject>, unsigned>> commands;
    std::vector<QPointer<QObject>> closes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (QThread::currentThread()->loopLevel() > level)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            // An auto-repeat is swallowed but doesn't count as an interruption.
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
                interrupted = true;
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::TabletPress:
        case QEvent::TouchBegin:
            interrupted = true;
            return true;
        case QEvent::Close:
            // A window closing (the user's click, or a timer of the program
            // such as the splash window's) closes once the work is done.
            closes.emplace_back(watched);
            return true;
        default:
            break;
        }
        // Releases, moves, wheel turns and other input are dropped without setting interrupted.
        if (is_input_event(*event))
            return true;
        // Posted commands are held with their receiver and posted again by check_interrupt after
        // the poll.
        if (event->type() == PostedCommandEvent::event_type()) {
            commands.emplace_back(watched, static_cast<PostedCommandEvent*>(event)->id);
            return true;
        }
        return false;
    }
};

} // namespace

int virtual_key_from_qt(int qt_key, Qt::KeyboardModifiers modifiers)
{
    // Keypad keys are checked first, so keypad 7 gives VK_NUMPAD0 + 7 = 103 rather than '7'.
    // Keypad keys outside both tables, such as Enter, fall through to the ordinary mapping.
    if (modifiers & Qt::KeypadModifier) {
        if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)
            return VK_NUMPAD0 + (qt_key - Qt::Key_0);
        for (const KeyPair& pair : keypad_pairs) {
            if (pair.qt_key == qt_key)
                return pair.vk;
        }
    }
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z)
        return 'A' + (qt_key - Qt::Key_A);
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)
        return '0' + (qt_key - Qt::Key_0);
    // Key_F5 gives VK_F1 + 4 = 116.
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24)
        return VK_F1 + (qt_key - Qt::Key_F1);
    for (const KeyPair& pair : key_pairs) {
        if (pair.qt_key == qt_key)
            return pair.vk;
    }
    return 0;
}

int qt_key_from_virtual_key(int vk, Qt::KeyboardModifiers* keypad)
{
    // *keypad is cleared first, so it ends up holding the keypad modifier only for numpad digits
    // and keypad operators; VK_NUMPAD0 + 3 gives Key_3 with it.
    if (keypad)
        *keypad = Qt::NoModifier;
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + (vk - '0');
    if (vk >= VK_F1 && vk <= VK_F24)
        return Qt::Key_F1 + (vk - VK_F1);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) {
        if (keypad)
            *keypad = Qt::KeypadModifier;
        return Qt::Key_0 + (vk - VK_NUMPAD0);
    }
    for (const KeyPair& pair : keypad_pairs) {
        if (pair.vk == vk) {
            if (keypad)
                *keypad = Qt::KeypadModifier;
            return pair.qt_key;
        }
    }
    for (const KeyPair& pair : key_pairs) {
        if (pair.vk == vk)
            return pair.qt_key;
    }
    return 0;
}

KeyMessage key_message(const QKeyEvent& event)
{
    KeyMessage message;
    message.vk = virtual_key_from_qt(event.key(), event.modifiers());
    // A count of 0 gives a repeat of 1.
    message.repeat = event.count() > 0 ? event.count() : 1;
    if (event.isAutoRepeat())
        message.flags |= KF_REPEAT;
    if (event.modifiers() & Qt::AltModifier)
        message.flags |= KF_ALTDOWN;
    // A release always carries KF_REPEAT as well, whether or not the key repeated.
    if (event.type() == QEvent::KeyRelease)
        message.flags |= KF_UP | KF_REPEAT;
    return message;
}

QKeySequence accelerator_sequence(const AccelEntry& entry)
{
    // Without ACCEL_VIRTKEY the key is a character and the modifier flags are not read.
    if (!(entry.flags & ACCEL_VIRTKEY))
        return QKeySequence(QString(QChar(entry.key)));
    Qt::KeyboardModifiers modifiers;
    // The keypad modifier comes from the lookup and Shift, Ctrl and Alt are added from the flags,
    // so VK_F5 with ACCEL_CONTROL gives Ctrl+F5.
    int key = qt_key_from_virtual_key(entry.key, &modifiers);
    if (key == 0)
        return {};
    if (entry.flags & ACCEL_SHIFT)
        modifiers |= Qt::ShiftModifier;
    if (entry.flags & ACCEL_CONTROL)
        modifiers |= Qt::ControlModifier;
    if (entry.flags & ACCEL_ALT)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

int mouse_key_flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    int flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

int is_shift_down()
{
    // Queries the keyboard as it is now, not the state of the last event.
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) ? 1 : 0;
}

int is_ctrl_down()
{
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) ? 1 : 0;
}

int add_input_prefilter(InputFilter filter)
{
    PrefilterHub* hub = prefilter_hub();
    if (!hub)
        return 0;
    // Handles only grow, so a removed handle is never handed out again while the hub lives.
    int handle = hub->next_handle++;
    hub->filters.emplace_back(handle, std::move(filter));
    return handle;
}

void remove_input_prefilter(int handle)
{
    PrefilterHub* hub = prefilter_hub();
    if (!hub)
        return;
    // An unknown or already removed handle leaves the list as it is.
    std::erase_if(hub->filters, [handle](const auto& entry) { return entry.first == handle; });
}

bool is_input_event(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

int check_interrupt()
{
    // A poll started from inside a poll returns 0 at once without touching the queue.
    if (!qApp || interrupt_active)
        return 0;
    InterruptFilter filter;
    interrupt_active = true;
    // Installed last, this filter is asked before the earlier application filters, the prefilter
    // hub among them, so the input it swallows never reaches those filters.
    qApp->installEventFilter(&filter);
    // Delivers only what is already pending and then returns; it doesn't wait for input.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(&filter);
    interrupt_active = false;
    // Held commands are posted again in arrival order, skipping receivers that were destroyed
    // meanwhile.
    for (const auto& [receiver, id] : filter.commands) {
        if (receiver)
            QCoreApplication::postEvent(receiver, new PostedCommandEvent(id));
    }
    for (const QPointer<QObject>& target : filter.closes) {
        if (!target)
            continue;
        // The close is queued, so it runs from the event loop after the long work has returned,
        // and only if the target still exists at that point.
        QMetaObject::invokeMethod(
            target,
            [target] {
                if (auto* window = qobject_cast<QWindow*>(target))
                    window->close();
                else if (auto* widget = qobject_cast<QWidget*>(target))
                    widget->close();
            },
            Qt::QueuedConnection);
    }
    return filter.interrupted ? 1 : 0;
}

bool interrupt_poll_active()
{
    return interrupt_active;
}
