// The base of the bar property dialogs: the start and end frames every bar
// shows, kept within the free frames around the bar, and the run that fills
// the dialog from a bar, shows it and writes it back on OK.
#pragma once

#include "editors/stage/action/bar_rules.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <string>

struct Actor;
struct Bar;
struct List;
struct Object;
class EditorHost;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// EditBar's result when a changed name could not be copied.
constexpr int EDIT_BAR_NO_MEMORY = 2;

// What the dialogs use of the program around them: the Actor List dialog
// for the Browse buttons and the frame's dialogs (state list, object file
// dialog). Either may be missing; the buttons then do nothing.
struct BarDialogServices {
    // Chooses an actor of list other than own and GLOBALS, with preselected
    // selected first; the chosen actor or null.
    std::function<Actor*(QWidget* parent, List* actors, const Actor* own, Actor* preselected)>
        chooseActor;
    EditorHost* host = nullptr;
};

class CBarDialog : public CDialogBase {
    Q_OBJECT
public:
    CBarDialog(const char* caption, QWidget* parent);

    int lowest = 1;
    int highest = 9999;
    int start = 1;
    int end = 1;

    QLineEdit* startEdit;
    QLineEdit* endEdit;

protected:
    // The rows of the dialog go into form, between the frames and the
    // buttons; column is the dialog's layout.
    QFormLayout* form;
    QVBoxLayout* column;

    // Exchanges the frames and checks them: the range, then start <= end.
    void ExchangeFrames(CDataExchange& dx);
    // Ends the pass with the check's failure on the field's control.
    void Fail(CDataExchange& dx, const BarCheck& check);
    // The control of a field named in a check; null for none.
    virtual QWidget* FieldControl(BarField field);

    // The frames and their bounds from the bar before the run, and the
    // frames into the bar after OK.
    void LoadFrames(const Bar* bar, int lowest, int highest);
    void StoreFrames(Bar* bar) const;
};

// The rows of object-file, position, alignment and size bars that shape the
// curve through the bar: Spline Interpolation, Discontinuous Knot (enabled
// only while Spline Interpolation is checked) and the two velocity scalings.
struct CurveRows {
    class QCheckBox* spline;
    class QCheckBox* discontinuous;
    QLineEdit* velocityStart;
    QLineEdit* velocityEnd;
};
CurveRows add_curve_rows(QFormLayout* form, QWidget* parent);
void exchange_curve_rows(CDataExchange& dx, const CurveRows& rows, int& spline, int& discontinuous,
                         float& velocityStart, float& velocityEnd);
// Discontinuous Knot follows Spline Interpolation.
void update_curve_rows(const CurveRows& rows);

// Adds a labelled line edit to form.
QLineEdit* add_edit(QFormLayout* form, const char* label, const char* name, QWidget* parent);

// Replaces the bar's attached string by name when they differ. False (and
// "Not enough memory" shown) when the copy cannot be made.
bool replace_bar_name(Bar* bar, const std::string& name);

// The bar's attached string, empty when none.
std::string bar_name_text(const Bar* bar);
