// "DXF Save Options" and "DXF Load Options": the choices the DXF writer and
// reader take, kept in the records of core/files/dxf_options.h. A dialog
// starts at the records' defaults.
#pragma once

#include "core/files/dxf_options.h"
#include "platform/ui/dialog.h"

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CDxfSaveOptionsDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CDxfSaveOptionsDlg(QWidget* parent = nullptr);

    DxfSaveOptions options;

    std::vector<QAbstractButton*> layer_buttons, color_buttons, type_buttons;
    QLineEdit* name_edit;
    QLabel* name_label;
    QLineEdit* color_edit;
    QLabel* color_label;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    // Enables the name and colour number by the checked radio buttons.
    void update_enables();
};

class CDxfLoadOptionsDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CDxfLoadOptionsDlg(QWidget* parent = nullptr);

    DxfLoadOptions options;

    std::vector<QAbstractButton*> mode_buttons;
    QCheckBox* new_entity;
    QCheckBox* new_layer;
    QCheckBox* new_color;
    QCheckBox* ignore_2d;
    QCheckBox* ignore_3d;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    // Enables the three boxes in Customize mode; other modes clear them.
    void update_custom();
};
