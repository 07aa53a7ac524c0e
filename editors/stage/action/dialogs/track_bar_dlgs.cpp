/*
 * Runs the edit dialogs of the position, alignment, sizing, axis and align-to-path bars. Each
 * EditBar first copies the bar's frames and fields into the dialog's members, then runs the dialog
 * modally, and writes frames and fields back to the bar only when it returns OK. DoDataExchange
 * moves those members to and from the widgets. The position, alignment and sizing dialogs share
 * CTrackValuesDlg and differ only in their caption and group title.
 */
#include "editors/stage/action/dialogs/track_bar_dlgs.h"

#include "core/model/bar.h"
#include "platform/ui/command_ids.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Data words of position, alignment and size bars.
constexpr int VALUES_WORD = 0;
// Data words 3 and 4 hold the start and end velocity scalings, read and written as floats.
constexpr int VELOCITY_START_WORD = 3;
constexpr int VELOCITY_END_WORD = 4;

} // namespace

// The returned vector follows the order of labels, so entry i is the button for labels[i]. The
// QButtonGroup makes the buttons exclusive, and it is parented to the box so it lives as long as
// the box does.
std::vector<QAbstractButton*> add_radio_group(QFormLayout* form, const char* title,
                                              const std::vector<const char*>& labels,
                                              const char* name, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    std::vector<QAbstractButton*> buttons;
    int index = 0;
    for (const char* label : labels) {
        auto* button = new QRadioButton(label, box);
        // The object name is name followed by the index; the align-to-path group, for example,
        // gets "special0" to "special3".
        button->setObjectName(QString("%1%2").arg(name).arg(index++));
        group->addButton(button);
        layout->addWidget(button);
        buttons.push_back(button);
    }
    form->addRow(box);
    return buttons;
}

// Builds the X, Y and Z edits into valueEdits[0..2] under the given group title, then the curve
// rows, then OK and Cancel, all in the form inherited from CBarDialog.
CTrackValuesDlg::CTrackValuesDlg(const char* caption, const char* valuesTitle, QWidget* parent)
    : CBarDialog(caption, parent)
{
    auto* box = new QGroupBox(valuesTitle, this);
    auto* values = new QFormLayout(box);
    const char* const labels[3] = {"&X", "&Y", "&Z"};
    const char* const names[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i)
        valueEdits[i] = add_edit(values, labels[i], names[i], box);
    form->addRow(box);
    curve = add_curve_rows(form, this);
    add_ok_cancel(column);
}

void CTrackValuesDlg::DoDataExchange(CDataExchange& dx)
{
    // The frame fields come first, then the three values in X, Y, Z order, then the curve flags
    // and the velocities.
    ExchangeFrames(dx);
    for (int i = 0; i < 3; ++i)
        dx.text(valueEdits[i], values[i]);
    exchange_curve_rows(dx, curve, spline, discontinuous, velocityStart, velocityEnd);
}

int CTrackValuesDlg::EditBar(Bar* bar, int low, int high)
{
    // Every field is loaded before DoModal, so the widgets open with the bar's current values.
    LoadFrames(bar, low, high);
    const Vector v = bar_vector(bar, VALUES_WORD);
    values[0] = v.x;
    values[1] = v.y;
    values[2] = v.z;
    // The curve flags live in bits of bar->type whose meaning depends on the bar's type, so both
    // are passed.
    const CurveFlags flags = read_curve_flags(bar_type(bar), bar->type);
    spline = flags.spline;
    discontinuous = flags.discontinuous;
    velocityStart = bar_float(bar, VELOCITY_START_WORD);
    velocityEnd = bar_float(bar, VELOCITY_END_WORD);
    // On Cancel this returns before any store, so the bar is left exactly as it was.
    if (DoModal() != int(IDOK))
        return int(IDCANCEL);
    StoreFrames(bar);
    // Only the curve-flag bits of bar->type are rewritten; the int members become booleans, so any
    // non-zero value counts as set.
    bar->type = write_curve_flags(bar_type(bar), bar->type, {spline != 0, discontinuous != 0});
    const Vector out{values[0], values[1], values[2]};
    bar_set_vector(bar, VALUES_WORD, &out);
    bar_set_float(bar, VELOCITY_START_WORD, velocityStart);
    bar_set_float(bar, VELOCITY_END_WORD, velocityEnd);
    return int(IDOK);
}

CPositionInfoDlg::CPositionInfoDlg(QWidget* parent)
    : CTrackValuesDlg("Position Info", "Position Values (End Frame)", parent)
{
}

CAlignInfoDlg::CAlignInfoDlg(QWidget* parent)
    : CTrackValuesDlg("Alignment Info", "Alignment Values (End Frame)", parent)
{
}

CSizingInfoDlg::CSizingInfoDlg(QWidget* parent)
    : CTrackValuesDlg("Sizing Info", "Size Values (End Frame)", parent)
{
}

// The axis bar has only its frames to edit.
CAxisInfoDlg::CAxisInfoDlg(QWidget* parent) : CBarDialog("Axis Info", parent)
{
    add_ok_cancel(column);
}

void CAxisInfoDlg::DoDataExchange(CDataExchange& dx)
{
    ExchangeFrames(dx);
}

// It follows the same load, run, store-on-OK order as the other dialogs; only the frames take
// part.
int CAxisInfoDlg::EditBar(Bar* bar, int low, int high)
{
    LoadFrames(bar, low, high);
    if (DoModal() != int(IDOK))
        return int(IDCANCEL);
    StoreFrames(bar);
    return int(IDOK);
}

CAlignPathInfoDlg::CAlignPathInfoDlg(QWidget* parent) : CBarDialog("Align to Path Info", parent)
{
    // The label order fixes choice: index 0 is None through index 3, Conform Object to Path.
    choiceButtons = add_radio_group(
        form, "Special Actions",
        {"&None", "&Keep Y Horizontal", "Conform &Group to Path", "Conform &Object to Path"},
        "special", this);
    add_ok_cancel(column);
}

void CAlignPathInfoDlg::DoDataExchange(CDataExchange& dx)
{
    ExchangeFrames(dx);
    dx.radio(choiceButtons, choice);
}

int CAlignPathInfoDlg::EditBar(Bar* bar, int low, int high)
{
    LoadFrames(bar, low, high);
    // The special action is kept in bar->type; only OK writes the chosen index back.
    choice = read_align_path_choice(bar->type);
    if (DoModal() != int(IDOK))
        return int(IDCANCEL);
    StoreFrames(bar);
    bar->type = write_align_path_choice(bar->type, choice);
    return int(IDOK);
}
