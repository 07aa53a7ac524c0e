/*
 * Moves text and positions between the edit, an optional up-down control and an optional slider,
 * while CNumEditModel holds the number itself. Typing or a companion's move updates the model
 * first, then Show pushes the model's position to every widget except the one that changed. The
 * `busy` counter, held by a BusyScope around programmatic updates, makes the handlers return early
 * on the signals those updates fire. Commit reads and clamps the text and rewrites it only when
 * the model asks. The DDX_ functions set integer or float mode before each load or save.
 */
#include "platform/ui/controls/num_edit.h"

#include "platform/ui/controls/busy_scope.h"
#include "platform/ui/controls/spin_button_ctrl.h"

#include <QKeyEvent>
#include <QSlider>

CNumEdit::CNumEdit(QWidget* parent, CNumEditModel::Clock clock)
    : QLineEdit(parent), model(std::move(clock))
{
    // textEdited fires for user edits only. The first 30 characters are read without clamping, and
    // Show(this, false) moves the spin and slider but leaves the typed text as it is.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (busy)
            return;
        model.Typed(text.left(30).toStdString());
        Show(this, false);
        emit numberChanged();
    });
    connect(this, &QLineEdit::returnPressed, this, [this] { Commit(); });
}

bool CNumEdit::Attach(CSpinButtonCtrl* spinControl, QSlider* sliderControl)
{
    // A second Attach is refused, so the signals below are never connected twice.
    if (attached)
        return false;
    BusyScope scope(busy);
    spin = spinControl;
    slider = sliderControl;
    if (spin) {
        // The edit keeps the up-down control in step itself. A buddy would
        // take the arrow keys from the edit and read its text as the
        // position, which in float mode is the shown value, not the step.
        if (spin->GetBuddy())
            spin->SetBuddy(nullptr);
        // Without an up-down control the table is empty and arrow-key steps stay 1.
        model.SetAccel(spin->GetAccel());
        connect(spin, &CSpinButtonCtrl::positionChanged, this, [this] { Step(spin); });
    } else {
        model.SetAccel({});
    }
    if (slider)
        connect(slider, &QSlider::valueChanged, this, [this] { Step(slider); });
    attached = true;
    return true;
}

void CNumEdit::SetRange(int minimum, int maximum, bool redraw)
{
    // setRange can clamp the slider and emit valueChanged; busy makes Step ignore that signal.
    BusyScope scope(busy);
    model.SetRange(minimum, maximum);
    if (spin)
        spin->SetRange(static_cast<int16_t>(minimum), static_cast<int16_t>(maximum));
    if (slider) {
        slider->setRange(minimum, maximum);
        if (redraw)
            slider->update();
    }
}

void CNumEdit::SetPos(int position)
{
    model.SetPos(position);
    Show(nullptr, true);
}

void CNumEdit::SetValue(double value)
{
    model.SetValue(value);
    Show(nullptr, true);
}

bool CNumEdit::IsOwnScrollBar(const QObject* window) const
{
    // A destroyed companion gives a null data(), and a null window never matches.
    return window && (window == this || window == spin.data() || window == slider.data());
}

void CNumEdit::Show(const QObject* source, bool writeText)
{
    BusyScope scope(busy);
    // The widget that caused the change is not written back to.
    if (slider && source != slider.data())
        slider->setValue(model.GetPos());
    if (spin && source != spin.data())
        spin->SetPos(static_cast<uint16_t>(model.GetPos()));
    if (writeText && source != this)
        setText(QString::fromStdString(model.Text()));
}

void CNumEdit::Step(const QObject* source)
{
    if (busy)
        return;
    if (source == this) {
        Commit();
        return;
    }
    if (spin && source == spin.data()) {
        // Positions travel through the up-down control as unsigned 16 bits.
        model.StepFrom(static_cast<uint16_t>(spin->GetPos()));
    } else if (slider && source == slider.data()) {
        model.StepFrom(slider->value());
    } else {
        return;
    }
    Show(source, true);
    emit numberChanged();
}

void CNumEdit::Commit()
{
    if (busy)
        return;
    // True means the model clamped the number: typing 30 in an integer field of 6..24 leaves
    // position 24, and the text is rewritten as "24".
    const bool rewrite = model.Commit(text().left(30).toStdString());
    Show(this, false);
    if (rewrite) {
        BusyScope scope(busy);
        setText(QString::fromStdString(model.Text()));
    }
}

void CNumEdit::keyPressEvent(QKeyEvent* event)
{
    // A fresh press (not auto-repeat) ends the hold, so acceleration restarts at the table's first
    // step. With the default table, a key held for 3 seconds steps by 5.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        if (busy)
            return;
        // A step commits what was typed, also where it cannot step further,
        // so the text never keeps a number out of the range.
        Commit();
        if (!event->isAutoRepeat())
            model.KeyReleased();
        if (model.ArrowKey(event->key() == Qt::Key_Up)) {
            Show(nullptr, true);
            emit numberChanged();
        }
        // Arrow keys never reach QLineEdit.
        return;
    }
    // Any other key ends the hold.
    model.KeyReleased();
    QLineEdit::keyPressEvent(event);
}

void CNumEdit::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat())
        model.KeyReleased();
    QLineEdit::keyReleaseEvent(event);
}

void CNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    Commit();
}

void DDX_NumEdit(CNumEdit& control, CSpinButtonCtrl* spin, QSlider* slider)
{
    if (!control.IsAttached())
        control.Attach(spin, slider);
}

static void select_all(CNumEdit& control)
{
    control.selectAll();
}

void DDX_NumEditInt(bool saving, CNumEdit& control, int minimum, int maximum, int& value)
{
    control.Model().SetFloatMode(false);
    if (saving) {
        control.Commit();
        value = control.GetPos();
        return;
    }
    control.SetRange(minimum, maximum, false);
    control.SetPos(value);
    select_all(control);
}

void DDX_NumEditByte(bool saving, CNumEdit& control, int minimum, int maximum, unsigned char& value)
{
    int v = value;
    DDX_NumEditInt(saving, control, minimum, maximum, v);
    // Only the low 8 bits are stored: a position of 300 stores 44.
    if (saving)
        value = static_cast<unsigned char>(v & 0xff);
}

void DDX_NumEditDouble(bool saving, CNumEdit& control, int minimum, int maximum, double offset,
                       double scale, double& value)
{
    control.Model().SetFloatMode(true);
    if (saving) {
        control.Commit();
        value = control.GetValue();
        return;
    }
    // The scale must be set before SetValue, which maps the value onto a step: with offset 0,
    // scale 0.5 and range 0..10, a value of 2.3 gives position 5 and keeps 2.3.
    control.Model().SetScale(offset, scale);
    control.SetRange(minimum, maximum, false);
    control.SetValue(value);
    select_all(control);
}

void DDX_NumEditFloat(bool saving, CNumEdit& control, int minimum, int maximum, double offset,
                      double scale, float& value)
{
    double v = value;
    DDX_NumEditDouble(saving, control, minimum, maximum, offset, scale, v);
    if (saving)
        value = static_cast<float>(v);
}
