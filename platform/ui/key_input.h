// Keyboard and mouse as the editors see them: virtual-key codes and key
// flags translated from Qt, mouse flags, the Shift and Ctrl state, the
// application-wide input prefilter, and the interrupt poll of long work.
#pragma once

#include "platform/ui/keys.h"

#include <QKeySequence>
#include <Qt>
#include <functional>

class QEvent;
class QKeyEvent;
class QObject;
struct AccelEntry;

// Key flags (the high word of a key message).
enum KeyFlag : int {
    KF_EXTENDED = 0x0100,
    KF_ALTDOWN = 0x2000,
    KF_REPEAT = 0x4000, // the key was already down: an auto-repeat
    KF_UP = 0x8000,
};

// Mouse flags of button and move messages.
enum MouseFlag : int {
    MK_LBUTTON = 0x01,
    MK_RBUTTON = 0x02,
    MK_SHIFT = 0x04,
    MK_CONTROL = 0x08,
    MK_MBUTTON = 0x10,
};

// A key message: virtual key, repeat count and key flags.
struct KeyMessage {
    int vk = 0;
    int repeat = 1;
    int flags = 0;
};

// The virtual key of a Qt key (keypad keys need the keypad modifier); 0 when
// the key has none.
int virtual_key_from_qt(int qt_key, Qt::KeyboardModifiers modifiers);

// The Qt key of a virtual key and, for keypad keys, the keypad modifier in
// *keypad; 0 when there is none.
int qt_key_from_virtual_key(int vk, Qt::KeyboardModifiers* keypad);

// The key message of a Qt key press or release.
KeyMessage key_message(const QKeyEvent& event);

// The key sequence that triggers an accelerator entry; empty when the key
// has no Qt equivalent.
QKeySequence accelerator_sequence(const AccelEntry& entry);

// Mouse flags from Qt's button and modifier state.
int mouse_key_flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// 1 while Shift is held, else 0.
int is_shift_down();
// 1 while Ctrl is held, else 0.
int is_ctrl_down();

// The application-wide input prefilter: every key and mouse event of the
// program passes these filters, newest first, before its window sees it; a
// filter that returns true consumes the event. Returns a handle for removal.
using InputFilter = std::function<bool(QObject* receiver, QEvent* event)>;
int add_input_prefilter(InputFilter filter);
void remove_input_prefilter(int handle);

// Whether the event is keyboard or mouse input.
bool is_input_event(const QEvent& event);

// The interruption test of long work: delivers what waits in the queue, but
// takes every key and mouse-button press out of it without handing it to any
// window. Returns 1 when a press other than a key's auto-repeat was found,
// else 0. Other input waiting is dropped; commands posted and windows
// closed meanwhile are posted again for later, so that no editor command or
// close handler runs inside the work.
int check_interrupt();

// True while check_interrupt delivers events; idle work must not run then.
bool interrupt_poll_active();
