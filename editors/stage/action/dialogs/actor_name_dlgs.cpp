/*
 * Implements three bar dialogs on CActorNameBarDlg, which adds a name field with a Browse button
 * to CBarDialog's frame fields. Each EditBar loads the bar through Load, reads its extra data
 * words, runs the dialog modally and after OK stores the name and frames through Store and then
 * the extra words. It returns IDOK, IDCANCEL or EDIT_BAR_NO_MEMORY. Browse asks
 * services.chooseActor to pick from the list handed to Load.
 */
#include "editors/stage/action/dialogs/actor_name_dlgs.h"

#include "core/model/actor.h"
#include "platform/ui/command_ids.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Data words after the name of follow-path and track-to-object bars.
constexpr int ACCELERATION_WORD = 1;
// Follow-path and track-to-object bars use the same indices for different values: word 1 is the
// acceleration in one and the initial rotation in the other.
constexpr int START_SPEED_WORD = 2;
constexpr int DECELERATION_WORD = 3;
constexpr int END_SPEED_WORD = 4;
constexpr int INITIAL_ROTATION_WORD = 1;
constexpr int FINAL_ROTATION_WORD = 2;

} // namespace

CActorNameBarDlg::CActorNameBarDlg(const char* caption, const char* nameLabel, QWidget* parent)
    : CBarDialog(caption, parent)
{
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName("name");
    browseButton = new QPushButton("&Browse", this);
    browseButton->setObjectName("browse");
    auto* row = new QHBoxLayout;
    row->addWidget(nameEdit);
    row->addWidget(browseButton);
    auto* label = new QLabel(nameLabel, this);
    label->setBuddy(nameEdit);
    form->addRow(label, row);
    connect(browseButton, &QPushButton::clicked, this, &CActorNameBarDlg::OnBrowse);
}

bool CActorNameBarDlg::OnInitDialog()
{
    // Runs after Load has set actors_, so Browse is enabled only when EditBar was given a list.
    browseButton->setEnabled(actors_ != nullptr);
    return CBarDialog::OnInitDialog();
}

void CActorNameBarDlg::OnBrowse()
{
    if (!actors_ || !services.chooseActor)
        return;
    const std::string typed = nameEdit->text().toStdString();
    // The typed name preselects the matching actor when find_actor finds one; own_ goes to the
    // chooser with the list.
    Actor* preselected = typed.empty() ? nullptr : find_actor(typed.c_str(), actors_);
    // A null result leaves the typed name as it was.
    if (Actor* chosen = services.chooseActor(this, actors_, own_, preselected))
        nameEdit->setText(chosen->name);
}

void CActorNameBarDlg::ExchangeName(CDataExchange& dx)
{
    dx.text(nameEdit, name);
    // Limits the name to BAR_NAME_LENGTH (17) characters after reading it.
    dx.max_chars(nameEdit, name, BAR_NAME_LENGTH);
}

QWidget* CActorNameBarDlg::FieldControl(BarField field)
{
    // Sends the focus for a failed name check to the name field; every other field goes to the
    // base class.
    return field == BarField::Name ? nameEdit : CBarDialog::FieldControl(field);
}

void CActorNameBarDlg::Load(const Bar* bar, int low, int high, List* actors, Actor* own)
{
    LoadFrames(bar, low, high);
    name = bar_name_text(bar);
    actors_ = actors;
    own_ = own;
}

bool CActorNameBarDlg::Store(Bar* bar)
{
    // The name is stored before the frames, so when its copy fails the bar is left unchanged.
    if (!replace_bar_name(bar, name))
        return false;
    StoreFrames(bar);
    return true;
}

CAssociationInfoDlg::CAssociationInfoDlg(QWidget* parent)
    : CActorNameBarDlg("Association Info", "&Associate Object", parent)
{
    add_ok_cancel(column);
}

void CAssociationInfoDlg::DoDataExchange(CDataExchange& dx)
{
    ExchangeFrames(dx);
    ExchangeName(dx);
}

int CAssociationInfoDlg::EditBar(Bar* bar, int low, int high, List* actors, Actor* own)
{
    Load(bar, low, high, actors, own);
    if (DoModal() != int(IDOK))
        return int(IDCANCEL);
    // An association bar carries only frames and name, so there is nothing else to write.
    return Store(bar) ? int(IDOK) : EDIT_BAR_NO_MEMORY;
}

CFollowPathInfoDlg::CFollowPathInfoDlg(QWidget* parent)
    : CActorNameBarDlg("Follow Path Info", "&Path Name", parent)
{
    accelerationEdit = add_edit(form, "(De)&Acceleration Frames", "acceleration", this);
    startSpeedEdit = add_edit(form, "Starting S&peed (units/frame)", "startSpeed", this);
    decelerationEdit = add_edit(form, "(Ac)&Deceleration Frames", "deceleration", this);
    endSpeedEdit = add_edit(form, "E&nding Speed (units/frame)", "endSpeed", this);
    add_ok_cancel(column);
}

QWidget* CFollowPathInfoDlg::FieldControl(BarField field)
{
    if (field == BarField::EaseIn)
        return accelerationEdit;
    if (field == BarField::EaseOut)
        return decelerationEdit;
    return CActorNameBarDlg::FieldControl(field);
}

void CFollowPathInfoDlg::DoDataExchange(CDataExchange& dx)
{
    ExchangeFrames(dx);
    ExchangeName(dx);
    dx.text(accelerationEdit, acceleration);
    dx.text(startSpeedEdit, startSpeed);
    dx.text(decelerationEdit, deceleration);
    dx.text(endSpeedEdit, endSpeed);
    // The ease check runs only after every field parsed, using the start and end read above.
    if (dx.save() && !dx.failed())
        Fail(dx, check_follow_path_eases(start, end, acceleration, deceleration));
}

int CFollowPathInfoDlg::EditBar(Bar* bar, int low, int high, List* actors, Actor* own)
{
    Load(bar, low, high, actors, own);
    // The counts are kept as unsigned words and read back through int32_t.
    acceleration = int32_t(bar_word(bar, ACCELERATION_WORD));
    startSpeed = bar_float(bar, START_SPEED_WORD);
    deceleration = int32_t(bar_word(bar, DECELERATION_WORD));
    endSpeed = bar_float(bar, END_SPEED_WORD);
    if (DoModal() != int(IDOK))
        return int(IDCANCEL);
    // On a failed name copy the data words keep their old values.
    if (!Store(bar))
        return EDIT_BAR_NO_MEMORY;
    bar_set_word(bar, ACCELERATION_WORD, uint32_t(acceleration));
    bar_set_float(bar, START_SPEED_WORD, startSpeed);
    bar_set_word(bar, DECELERATION_WORD, uint32_t(deceleration));
    bar_set_float(bar, END_SPEED_WORD, endSpeed);
    return int(IDOK);
}

CTrackInfoDlg::CTrackInfoDlg(QWidget* parent)
    : CActorNameBarDlg("Track to Object Info", "&Object Name", parent)
{
    initialEdit = add_edit(form, "&Initial Y Rotation (degrees)", "initialRotation", this);
    finalEdit = add_edit(form, "&Final Y Rotation (degrees)", "finalRotation", this);
    add_ok_cancel(column);
}

void CTrackInfoDlg::DoDataExchange(CDataExchange& dx)
{
    ExchangeFrames(dx);
    ExchangeName(dx);
    dx.text(initialEdit, initialRotation);
    // The rotations are stored as typed, with no range check.
    dx.text(finalEdit, finalRotation);
}

int CTrackInfoDlg::EditBar(Bar* bar, int low, int high, List* actors, Actor* own)
{
    Load(bar, low, high, actors, own);
    initialRotation = bar_float(bar, INITIAL_ROTATION_WORD);
    finalRotation = bar_float(bar, FINAL_ROTATION_WORD);
    if (DoModal() != int(IDOK))
        return int(IDCANCEL);
    if (!Store(bar))
        return EDIT_BAR_NO_MEMORY;
    bar_set_float(bar, INITIAL_ROTATION_WORD, initialRotation);
    bar_set_float(bar, FINAL_ROTATION_WORD, finalRotation);
    return int(IDOK);
}
