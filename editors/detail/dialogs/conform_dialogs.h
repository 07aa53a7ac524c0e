// The Conformations dialogs: "Conform to Sphere" (175: sphere and object
// radius), "Conform to Cylinder" (176: cylinder radius, object width) and
// "Conform to Path" (177: the path object's name, with "&Browse..." to pick
// it from the editor's objects).
#pragma once

#include "geometry/mesh/conform.h"
#include "platform/ui/dialog.h"

class QLineEdit;
class QPushButton;
struct List;

class CConformSphereDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CConformSphereDlg(ConformParams& params, QWidget* parent = nullptr);
    QLineEdit* radius = nullptr;
    QLineEdit* extent = nullptr;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    ConformParams& params_;
};

class CConformCylinderDlg : public CConformSphereDlg {
    Q_OBJECT
public:
    explicit CConformCylinderDlg(ConformParams& params, QWidget* parent = nullptr);
};

class CConformPathDlg : public CDialogBase {
    Q_OBJECT
public:
    CConformPathDlg(ConformParams& params, const List* objects, QWidget* parent = nullptr);
    QLineEdit* path = nullptr;
    QPushButton* browse = nullptr;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void browse_objects();
    ConformParams& params_;
    const List* objects_;
};

// Runs the dialog of the kind on its defaults; 1 with the parameters on OK.
int run_conform_dialog(int kind, ConformParams* params, const List* objects, QWidget* parent);
