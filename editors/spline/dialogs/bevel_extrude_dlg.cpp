/*
 * Builds the Bevel/Extrude Parameters dialog: four labelled edits, three check boxes and two boxes
 * of six profile radios, each widget recorded with its control id in controls_. Control looks a
 * widget up by that id, and UpdateEnables walks the whole list and asks bevel_control_enabled
 * about each entry. UpdateEnables runs after the base initialisation and again on each click of
 * Extrude It. DoDataExchange pairs every params field with its widget. run_bevel_extrude_dialog
 * gives the dialog a copy of the caller's params and writes it back only on OK.
 */
#include "editors/spline/dialogs/bevel_extrude_dlg.h"

#include "editors/spline/dialogs/bevel_extrude_rules.h"
#include "platform/ui/command_ids.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Text i labels radio i of each group, and that radio's id is the group's first id plus i; the &
// marks the mnemonic letter.
constexpr const char* kProfileTexts[BEVEL_PROFILE_COUNT] = {"&No Bevel", "F&lat",  "R&ound",
                                                            "Ro&ute",    "Rai&se", "Round&2"};

} // namespace

CBevelExtrudeDlg::CBevelExtrudeDlg(QWidget* parent)
    : CDialogBase(parent), extrudeDepth(new QLineEdit(this)), bevelDepth(new QLineEdit(this)),
      bevelWidth(new QLineEdit(this)), extraWidth(new QLineEdit(this)),
      extrudeIt(new QCheckBox("&Extrude It", this)),
      frontFaces(new QCheckBox("F&ront Faces", this)), backFaces(new QCheckBox("B&ack Faces", this))
{
    setWindowTitle("Bevel/Extrude Parameters");
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    struct Row {
        const char* label;
        QLineEdit* edit;
        int editId;
        int labelId;
        const char* name;
    };
    // Grid rows follow this order, not id order: Bevel Depth is the second row but has the last of
    // the four edit ids.
    const Row rows[] = {
        {"Extrude &Depth", extrudeDepth, BEVEL_EDIT_EXTRUDE_DEPTH, BEVEL_LABEL_EXTRUDE_DEPTH,
         "extrudeDepth"},
        {"Be&vel Depth", bevelDepth, BEVEL_EDIT_BEVEL_DEPTH, BEVEL_LABEL_BEVEL_DEPTH, "bevelDepth"},
        {"Bevel &Width", bevelWidth, BEVEL_EDIT_BEVEL_WIDTH, BEVEL_LABEL_BEVEL_WIDTH, "bevelWidth"},
        {"E&xtra Width", extraWidth, BEVEL_EDIT_EXTRA_WIDTH, BEVEL_LABEL_EXTRA_WIDTH, "extraWidth"},
    };
    int r = 0;
    for (const Row& row : rows) {
        auto* label = new QLabel(row.label, this);
        // The buddy lets the label's mnemonic move focus to the edit.
        label->setBuddy(row.edit);
        row.edit->setObjectName(row.name);
        grid->addWidget(label, r, 0);
        grid->addWidget(row.edit, r, 1);
        // Labels are recorded under their own ids so that they enable and disable together with
        // their edits.
        controls_.push_back({row.labelId, label});
        controls_.push_back({row.editId, row.edit});
        ++r;
    }
    column->addLayout(grid);
    extrudeIt->setObjectName("extrudeIt");
    frontFaces->setObjectName("frontFaces");
    backFaces->setObjectName("backFaces");
    column->addWidget(extrudeIt);
    column->addWidget(frontFaces);
    column->addWidget(backFaces);
    controls_.push_back({BEVEL_CHECK_EXTRUDE_IT, extrudeIt});
    controls_.push_back({BEVEL_CHECK_FRONT_FACES, frontFaces});
    controls_.push_back({BEVEL_CHECK_BACK_FACES, backFaces});

    auto* bevels = new QHBoxLayout;
    auto addGroup = [&](const char* title, int groupId, int firstRadio,
                        std::vector<QAbstractButton*>* buttons, const char* name) {
        auto* box = new QGroupBox(title, this);
        auto* layout = new QVBoxLayout(box);
        // The button group, owned by the box, keeps its six radios exclusive.
        auto* group = new QButtonGroup(box);
        for (int i = 0; i < BEVEL_PROFILE_COUNT; ++i) {
            auto* button = new QRadioButton(kProfileTexts[i], box);
            // Object names are the group name plus the index, for example frontBevel0 to
            // frontBevel5.
            button->setObjectName(QString("%1%2").arg(name).arg(i));
            group->addButton(button);
            layout->addWidget(button);
            buttons->push_back(button);
            controls_.push_back({firstRadio + i, button});
        }
        // The box is recorded as well, so its title enables and disables with its radios.
        controls_.push_back({groupId, box});
        bevels->addWidget(box);
    };
    addGroup("&Front Bevel", BEVEL_GROUP_FRONT, BEVEL_RADIO_FRONT_FIRST, &frontBevel, "frontBevel");
    addGroup("&Back Bevel", BEVEL_GROUP_BACK, BEVEL_RADIO_BACK_FIRST, &backBevel, "backBevel");
    column->addLayout(bevels);
    add_ok_cancel(column);
    // clicked fires on user clicks and not on setChecked, so the enables for the initial state are
    // set in OnInitDialog.
    connect(extrudeIt, &QCheckBox::clicked, this, [this] { UpdateEnables(); });
}

QWidget* CBevelExtrudeDlg::Control(int id) const
{
    // Linear search: the first entry with the id wins, and an unknown id gives null.
    for (const auto& [controlId, widget] : controls_)
        if (controlId == id)
            return widget;
    return nullptr;
}

void CBevelExtrudeDlg::UpdateEnables()
{
    const bool on = extrudeIt->isChecked();
    for (const auto& [id, widget] : controls_)
        widget->setEnabled(bevel_control_enabled(id, on));
}

bool CBevelExtrudeDlg::OnInitDialog()
{
    // The base result is returned unchanged once the enables are set.
    const bool loaded = CDialogBase::OnInitDialog();
    UpdateEnables();
    return loaded;
}

void CBevelExtrudeDlg::DoDataExchange(CDataExchange& dx)
{
    dx.text(extrudeDepth, params.extrudeDepth);
    dx.text(bevelDepth, params.bevelDepth);
    dx.text(bevelWidth, params.bevelWidth);
    dx.text(extraWidth, params.extraWidth);
    dx.check(extrudeIt, params.extrudeIt);
    dx.check(frontFaces, params.frontFaces);
    dx.check(backFaces, params.backFaces);
    dx.radio(frontBevel, params.frontBevel);
    dx.radio(backBevel, params.backBevel);
}

int run_bevel_extrude_dialog(BevelExtrudeParams* params, QWidget* parent)
{
    CBevelExtrudeDlg dialog(parent);
    dialog.params = *params;
    // Cancel, or any other result, leaves *params untouched.
    if (dialog.DoModal() != static_cast<int>(IDOK))
        return 0;
    *params = dialog.params;
    return 1;
}
