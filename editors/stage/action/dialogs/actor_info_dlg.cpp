/*
 * Builds the Actor Info dialog and runs it on a caller's fixed-size name buffer and layer.
 * edit_actor_info fills the dialog's fields, runs it modally and writes the results back only
 * after OK. DoDataExchange validates through check_actor_info twice, once for the name alone and
 * once for the layer alone.
 */
#include "editors/stage/action/dialogs/actor_info_dlg.h"

#include "core/kernel/strings.h"
#include "platform/ui/command_ids.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstring>

CActorInfoDlg::CActorInfoDlg(QWidget* parent) : CDialogBase(parent)
{
    setWindowTitle("Actor Info");
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName("name");
    layerEdit = new QLineEdit(this);
    layerEdit->setObjectName("layer");
    nameLabel_ = new QLabel("&Name", this);
    nameLabel_->setBuddy(nameEdit);
    layerLabel_ = new QLabel("&Layer", this);
    layerLabel_->setBuddy(layerEdit);
    form->addRow(nameLabel_, nameEdit);
    form->addRow(layerLabel_, layerEdit);
    column->addLayout(form);
    add_ok_cancel(column);
}

bool CActorInfoDlg::OnInitDialog()
{
    // The locks are read here, after the opener set them, not in the constructor.
    nameLabel_->setEnabled(!nameLocked);
    nameEdit->setEnabled(!nameLocked);
    layerLabel_->setEnabled(!layerLocked);
    layerEdit->setEnabled(!layerLocked);
    return CDialogBase::OnInitDialog();
}

void CActorInfoDlg::DoDataExchange(CDataExchange& dx)
{
    // Field by field: the name's checks come before the layer is read.
    dx.text(nameEdit, name);
    if (dx.save() && !dx.failed()) {
        // nameTaken is asked only for an editable name and only when a callback was given; without
        // one every name counts as free.
        const bool taken = !nameLocked && nameTaken && nameTaken(name);
        // The layer is passed as locked, so this call checks the name alone.
        const BarCheck check = check_actor_info(name, nameLocked, taken, 0, true);
        if (!check.ok())
            dx.fail(nameEdit, check.message);
    }
    dx.text(layerEdit, layer);
    if (dx.save() && !dx.failed()) {
        // The name is passed as locked, so only the layer is checked here.
        const BarCheck check = check_actor_info(name, true, false, layer, layerLocked);
        if (!check.ok())
            dx.fail(layerEdit, check.message);
    }
}

int edit_actor_info(char* name, uint16_t* layer, bool locked,
                    const std::function<bool(const std::string&)>& nameTaken, QWidget* parent)
{
    CActorInfoDlg dialog(parent);
    dialog.name = name;
    dialog.layer = *layer;
    dialog.nameLocked = locked;
    dialog.layerLocked = locked;
    dialog.nameTaken = nameTaken;
    if (dialog.DoModal() != int(IDOK))
        return 0;
    // The buffer is zeroed and at most NAME_SIZE - 1 bytes are copied, so it stays terminated; a
    // longer name is cut.
    std::memset(name, 0, NAME_SIZE);
    std::memcpy(name, dialog.name.data(), std::min<std::size_t>(dialog.name.size(), NAME_SIZE - 1));
    *layer = uint16_t(dialog.layer);
    return 1;
}
