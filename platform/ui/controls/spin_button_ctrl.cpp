/*
 * Steps an integer position with two auto-repeating arrow buttons and, once a buddy line edit is
 * set, with the Up and Down keys typed into that edit. A press starts the hold clock and a release
 * stops it. Each click or arrow key press calls StepBy, which sizes the step from the acceleration
 * table by how long the hold has lasted, starts from the buddy's number when there is a buddy,
 * applies the step within the range and emits positionChanged. Press has to run before the steps
 * of a hold for the acceleration to apply.
 */
#include "platform/ui/controls/spin_button_ctrl.h"

#include "platform/ui/controls/number_text.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent)
    : QWidget(parent), upButton(new QToolButton(this)), downButton(new QToolButton(this)),
      accel(default_spin_accel())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QToolButton* button : {upButton, downButton}) {
        button->setArrowType(button == upButton ? Qt::UpArrow : Qt::DownArrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(16, 11);
        column->addWidget(button);
        // Press only restarts the clock when no hold is under way, so presses that follow within
        // the same hold keep its start time.
        connect(button, &QToolButton::pressed, this, [this] { Press(); });
        connect(button, &QToolButton::released, this, [this] { Release(); });
    }
    // An auto-repeating button reports each repeat as a click.
    connect(upButton, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(downButton, &QToolButton::clicked, this, [this] { StepBy(-1); });
    setFixedSize(16, 22);
}

void CSpinButtonCtrl::SetRange(int lowerValue, int upperValue)
{
    lower = lowerValue;
    upper = upperValue;
}

void CSpinButtonCtrl::SetPos(int position)
{
    pos = position;
}

void CSpinButtonCtrl::SetBuddy(QLineEdit* edit)
{
    if (buddy)
        buddy->removeEventFilter(this);
    buddy = edit;
    if (buddy)
        buddy->installEventFilter(this);
}

void CSpinButtonCtrl::Press()
{
    if (!holding) {
        holding = true;
        held.start();
    }
}

void CSpinButtonCtrl::Release()
{
    holding = false;
}

void CSpinButtonCtrl::StepBy(int direction)
{
    // A step that is not part of a hold always moves by 1.
    int increment = 1;
    if (holding) {
        const qint64 seconds = held.elapsed() / 1000;
        // The table is read in order, and the last entry whose seconds have passed gives the
        // increment, so it must be sorted by seconds. For example, with {0 s: 1, 2 s: 5, 5 s: 20}
        // and a hold of 3.4 s, seconds is 3 and the increment is 5.
        for (const SpinAccel& entry : accel) {
            if (entry.seconds > seconds)
                break;
            increment = entry.increment;
        }
    }
    int current = pos;
    if (buddy)
        current = text_to_int(buddy->text().toStdString());
    // A range given upside down, such as (100, 0), still steps within 0..100.
    const int lo = std::min(lower, upper);
    const int hi = std::max(lower, upper);
    current = std::clamp(current, lo, hi);
    // Widening to long long keeps current + direction × increment from overflowing int near its
    // limits.
    long long next =
        static_cast<long long>(current) + static_cast<long long>(direction) * increment;
    // Going past an end jumps to the other end when wrap is on, not by the amount left over. For
    // example, in 0..100, a step of 5 up from 98 gives 103, which becomes 0 with wrap and 100
    // without.
    if (next > hi)
        next = wrap ? lo : hi;
    else if (next < lo)
        next = wrap ? hi : lo;
    pos = static_cast<int>(next);
    if (buddy)
        buddy->setText(QString::number(pos));
    emit positionChanged(pos);
}

bool CSpinButtonCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // Only key events are looked at: a buddy being destroyed still passes
    // other events through here.
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool arrow = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
    // Only Up and Down typed into the current buddy are handled; every other key passes on
    // unchanged.
    if (!arrow || !buddy || watched != static_cast<QObject*>(buddy.data()))
        return QWidget::eventFilter(watched, event);
    if (type == QEvent::KeyPress) {
        // A first, non-repeated press ends any earlier hold so that the clock restarts.
        // Auto-repeated presses keep the clock running, so the steps speed up.
        if (!key->isAutoRepeat())
            Release();
        Press();
        StepBy(key->key() == Qt::Key_Up ? 1 : -1);
        // The key is consumed, so the edit does not move its cursor.
        return true;
    }
    // Auto-repeat delivers releases between repeats, and only a real release ends the hold.
    if (!key->isAutoRepeat())
        Release();
    return QWidget::eventFilter(watched, event);
}
