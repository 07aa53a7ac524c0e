// An up-down control: two arrow buttons that step an integer position within
// a range, faster the longer a button is held (the acceleration table). A
// buddy edit, when set, shows the position: a user's step reads the buddy's
// number, steps it and writes it back; setting the position from code never
// touches the buddy. With arrow keys on, Up and Down in the buddy step too.
#pragma once

#include "platform/ui/controls/num_edit_model.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

class CSpinButtonCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CSpinButtonCtrl(QWidget* parent = nullptr);

    void SetRange(int lower, int upper);
    int Lower() const { return lower; }
    int Upper() const { return upper; }
    // Sets the position without notifying anyone and without the buddy.
    void SetPos(int position);
    int GetPos() const { return pos; }
    void SetWrap(bool on) { wrap = on; }
    void SetBuddy(QLineEdit* edit);
    QLineEdit* GetBuddy() const { return buddy; }
    void SetAccel(std::vector<SpinAccel> table) { accel = std::move(table); }
    const std::vector<SpinAccel>& GetAccel() const { return accel; }

    // One user step up (+1) or down (-1), sized by how long the step has
    // been held; the buddy is written and positionChanged emitted.
    void StepBy(int direction);

    QToolButton* UpButton() const { return upButton; }
    QToolButton* DownButton() const { return downButton; }

signals:
    void positionChanged(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Press();
    void Release();

    QToolButton* upButton;
    QToolButton* downButton;
    QPointer<QLineEdit> buddy;
    int lower = 0;
    int upper = 100;
    int pos = 0;
    bool wrap = false;
    bool holding = false;
    QElapsedTimer held;
    std::vector<SpinAccel> accel;
};
