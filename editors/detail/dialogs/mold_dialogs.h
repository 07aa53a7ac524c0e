// The mold dialogs: the two-page extrusion sheet ("Extrusion Controls", or
// "Replicate Controls" for Replicate) with its "General" and
// "Transformations" pages, and "Spin Controls" (184), which Sweep shows as
// "Sweep Controls".
#pragma once

#include "geometry/mesh/mold.h"
#include "platform/ui/dialog.h"
#include "platform/ui/property_sheet.h"

#include <vector>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;

class CExtrudeGeneralPage : public CPropertyPage {
    Q_OBJECT
public:
    CExtrudeGeneralPage(ExtrudeGeneral& values, int replicate, QWidget* parent = nullptr);

    std::vector<QAbstractButton*> method; // To Length, Along Path
    QLineEdit* length = nullptr;
    QLineEdit* path = nullptr;
    QCheckBox* alignY = nullptr;
    QCheckBox* keepX = nullptr;
    QLineEdit* sections = nullptr;
    QCheckBox* mirror = nullptr;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void update_enables();
    ExtrudeGeneral& values_;
    int replicate_;
};

class CExtrudeTransformsPage : public CPropertyPage {
    Q_OBJECT
public:
    explicit CExtrudeTransformsPage(ExtrudeTransforms& values, QWidget* parent = nullptr);

    QLineEdit* rotation = nullptr;
    QLineEdit* xScale = nullptr;
    QLineEdit* zScale = nullptr;
    QLineEdit* xMove = nullptr;
    QLineEdit* zMove = nullptr;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    ExtrudeTransforms& values_;
};

// Runs the sheet on the values (the defaults, as the command passes them);
// 1 with the pages' values on OK, 0 on Cancel.
int run_extrude_sheet(int replicate, ExtrudeGeneral* general, ExtrudeTransforms* transforms,
                      QWidget* parent);

class CSpinDlg : public CDialogBase {
    Q_OBJECT
public:
    CSpinDlg(SpinParams& params, int sweep, QWidget* parent = nullptr);
    QLineEdit* angle = nullptr;
    QLineEdit* sections = nullptr;
    QLabel* angleLabel = nullptr;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    SpinParams& params_;
};

// Runs Spin Controls (sweep 0) or Sweep Controls (1); 1 with the values on OK.
int run_spin_dialog(int sweep, SpinParams* params, QWidget* parent);
