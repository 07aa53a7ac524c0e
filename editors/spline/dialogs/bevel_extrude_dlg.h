// Dialog 163, "Bevel/Extrude Parameters": the depths and widths of the
// extrusion, which caps to build, and the bevel profile of each side. The
// extrusion's controls are enabled only while Extrude It is ticked.
#pragma once

#include "geometry/path/bevel_profiles.h"
#include "platform/ui/dialog.h"

#include <vector>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class CBevelExtrudeDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CBevelExtrudeDlg(QWidget* parent = nullptr);

    BevelExtrudeParams params;

    QLineEdit* extrudeDepth;
    QLineEdit* bevelDepth;
    QLineEdit* bevelWidth;
    QLineEdit* extraWidth;
    QCheckBox* extrudeIt;
    QCheckBox* frontFaces;
    QCheckBox* backFaces;
    std::vector<QAbstractButton*> frontBevel;
    std::vector<QAbstractButton*> backBevel;

    // The control of an id (bevel_extrude_rules.h), or null.
    QWidget* Control(int id) const;
    // Enables the controls as Extrude It says.
    void UpdateEnables();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    std::vector<std::pair<int, QWidget*>> controls_;
};

// Copies the values into the dialog, runs it, and copies them back on OK.
// 1 after OK.
int run_bevel_extrude_dialog(BevelExtrudeParams* params, QWidget* parent);
