// CNumEdit: an edit that holds one number and keeps an optional up-down
// control and an optional slider in step with it. The value logic is
// CNumEditModel; this class only moves text and positions between the three
// widgets. Typing is read at once (the spin and slider follow) but the text
// is clamped only when it is committed: Enter, focus leaving the field, or a
// step of the arrow keys, the up-down control or the slider.
#pragma once

#include "platform/ui/controls/num_edit_model.h"
#include "platform/ui/controls/spin_button_ctrl.h"

#include <QLineEdit>
#include <QPointer>
#include <QSlider>

class CNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNumEdit(QWidget* parent = nullptr, CNumEditModel::Clock clock = {});

    // Joins the companions (either may be null); the up-down control loses
    // any buddy, since the edit keeps it in step. False when the edit is
    // already attached.
    bool Attach(CSpinButtonCtrl* spin, QSlider* slider);
    bool IsAttached() const { return attached; }

    void SetRange(int minimum, int maximum, bool redraw = true);
    void SetPos(int position);
    void SetValue(double value);
    int GetPos() const { return model.GetPos(); }
    double GetValue() const { return model.GetValue(); }

    // True when the window is this edit, its up-down control or its slider.
    bool IsOwnScrollBar(const QObject* window) const;
    // Brings the three widgets into step after `source` changed.
    void Step(const QObject* source);
    // Reads and clamps the typed text, rewriting it when it was out of range.
    void Commit();

    CNumEditModel& Model() { return model; }
    CSpinButtonCtrl* Spin() const { return spin; }
    QSlider* Slider() const { return slider; }

signals:
    // The number changed, by typing or by a step.
    void numberChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Show(const QObject* source, bool writeText);

    CNumEditModel model;
    QPointer<CSpinButtonCtrl> spin;
    QPointer<QSlider> slider;
    int busy = 0;
    bool attached = false;
};

// Data exchange of a dialog or page: `saving` false loads the control from
// the value, true reads the value back. Saving commits any typed text first,
// so it never fails: the control always holds a value within its range.
void DDX_NumEdit(CNumEdit& control, CSpinButtonCtrl* spin, QSlider* slider);
void DDX_NumEditInt(bool saving, CNumEdit& control, int minimum, int maximum, int& value);
void DDX_NumEditByte(bool saving, CNumEdit& control, int minimum, int maximum,
                     unsigned char& value);
void DDX_NumEditFloat(bool saving, CNumEdit& control, int minimum, int maximum, double offset,
                      double scale, float& value);
void DDX_NumEditDouble(bool saving, CNumEdit& control, int minimum, int maximum, double offset,
                       double scale, double& value);
