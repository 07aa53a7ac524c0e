#include "app/dialogs/transform_params_dlg.h"

#include "platform/ui/controls/num_edit.h"
#include "platform/ui/command_ids.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Entered values may be any coordinate, angle or size the model holds.
constexpr int VALUE_LIMIT = 1000000;

const char* const kChoiceTexts[7] = {"&Rotate",   "&Scale", "&Translate", "&Alignment", "S&ize",
                                     "&Position", ""};
const char* const kChoiceNames[7] = {"rotate", "scale",    "translate", "alignment",
                                     "size",   "position", "seventh"};

} // namespace

CTransformParamsDlg::CTransformParamsDlg(TransformParams& params, QWidget* parent)
    : CDialogBase(parent), params(params)
{
    setWindowTitle("Transformation Parameters");
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const char* labels[3] = {"&X", "&Y", "&Z"};
    const char* names[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        edits[i] = new CNumEdit(this);
        edits[i]->setObjectName(names[i]);
        auto* label = new QLabel(labels[i], this);
        label->setBuddy(edits[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(edits[i], i, 1);
    }
    column->addLayout(grid);

    auto* coordRow = new QHBoxLayout;
    auto* coordGroup = new QButtonGroup(this);
    for (const char* text : {"&World Coords", "&Local Coords"}) {
        auto* button = new QRadioButton(text, this);
        coordGroup->addButton(button);
        coordRow->addWidget(button);
        coords.push_back(button);
    }
    coords[0]->setObjectName("world");
    coords[1]->setObjectName("local");
    column->addLayout(coordRow);

    auto* groups = new QHBoxLayout;
    const char* groupTitles[2] = {"R&elative", "A&bsolute"};
    for (int g = 0; g < 2; ++g) {
        auto* box = new QGroupBox(groupTitles[g], this);
        auto* inner = new QVBoxLayout(box);
        for (int i = g * 3; i < g * 3 + 3; ++i) {
            choices[i] = new QCheckBox(kChoiceTexts[i], box);
            choices[i]->setObjectName(kChoiceNames[i]);
            inner->addWidget(choices[i]);
        }
        groups->addWidget(box);
    }
    column->addLayout(groups);
    choices[6] = new QCheckBox(this);
    choices[6]->setObjectName(kChoiceNames[6]);
    column->addWidget(choices[6]);
    column->addWidget(new QLabel("Note: Rotation order is Z,X,Y", this));
    for (int i = 0; i < 6; ++i)
        connect(choices[i], &QCheckBox::toggled, this, [this, i](bool on) {
            if (on)
                choice_taken(i);
        });

    auto* buttons = new QDialogButtonBox(this);
    auto* perform = buttons->addButton("Per&form", QDialogButtonBox::AcceptRole);
    perform->setObjectName("perform");
    perform->setDefault(true);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole)->setObjectName("cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &CTransformParamsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTransformParamsDlg::reject);
    column->addWidget(buttons);
}

bool CTransformParamsDlg::OnInitDialog()
{
    choices[6]->setText(params.seventhAboutCentre ? "About &Centre" : "With &Children");
    for (int i = 0; i < 7; ++i)
        choices[i]->setEnabled(!(params.disabled & (1 << i)));
    return CDialogBase::OnInitDialog();
}

void CTransformParamsDlg::choice_taken(int index)
{
    double values[3];
    transform_params_values_for(&params, 1 << index, values);
    for (int i = 0; i < 3; ++i)
        edits[i]->SetValue(values[i]);
}

void CTransformParamsDlg::DoDataExchange(CDataExchange& dx)
{
    bool saving = dx.save();
    int local = params.local;
    dx.radio(coords, local);
    for (int i = 0; i < 7; ++i) {
        int on = (params.options >> i) & 1;
        dx.check(choices[i], on);
        if (saving)
            params.options = on ? params.options | (1 << i) : params.options & ~(1 << i);
    }
    if (saving)
        params.local = local == 1;
    // After the boxes: loading a box that is on must not replace the values.
    for (int i = 0; i < 3; ++i)
        DDX_NumEditDouble(saving, *edits[i], -VALUE_LIMIT, VALUE_LIMIT, 0.0, 1.0, params.values[i]);
}

int run_transform_params_dialog(TransformParams* params, QWidget* parent)
{
    TransformParams edited = *params;
    CTransformParamsDlg dialog(edited, parent);
    if (dialog.DoModal() != static_cast<int>(IDOK))
        return 0;
    *params = edited;
    return 1;
}
