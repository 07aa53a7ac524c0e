// The two pages of the sheet with which the Detail editor asks for the
// parameters of Functions/Mold/Extrude and Replicate: "General" (dialog 185:
// the method, the length or the path with its alignment, the number of
// sections or copies, mirrored ends) and "Transformations" (dialog 186: the
// turn, scaling and translation the last section reaches). The creator puts
// both into a sheet captioned "Extrusion Controls" or "Replicate Controls",
// runs it and reads the fields afterwards.
#pragma once

#include "geometry/mesh/mold.h"
#include "platform/ui/property_sheet.h"

#include <vector>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct List;

class CExtrudePage0 : public CPropertyPage {
    Q_OBJECT
public:
    // The defaults of a new extrusion.
    explicit CExtrudePage0(QWidget* parent = nullptr);

    // The page's data, exchanged when it opens and on OK.
    ExtrudeGeneral values;
    // Set by the creator: the count is of copies (Replicate).
    int copiesLabel = 0;
    // Set by the creator: the objects Browse... offers (none: no Browse).
    const List* objects = nullptr;

    std::vector<QAbstractButton*> method; // To Length, Along Path
    QLabel* lengthLabel = nullptr;
    QLineEdit* length = nullptr;
    QLabel* pathLabel = nullptr;
    QLineEdit* path = nullptr;
    QPushButton* browse = nullptr;
    QCheckBox* alignY = nullptr;
    QCheckBox* keepX = nullptr;
    QLabel* sectionsLabel = nullptr;
    QLineEdit* sections = nullptr;
    QCheckBox* mirror = nullptr;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    // Enables the method's controls, then disables the others; a control
    // that loses its enabling while it has the focus passes it on first.
    void ApplyMethod();
    void OnBrowse();
};

class CExtrudePage1 : public CPropertyPage {
    Q_OBJECT
public:
    explicit CExtrudePage1(QWidget* parent = nullptr);

    ExtrudeTransforms values;

    QLineEdit* rotation = nullptr;
    QLineEdit* xScale = nullptr;
    QLineEdit* zScale = nullptr;
    QLineEdit* xMove = nullptr;
    QLineEdit* zMove = nullptr;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

// Runs the sheet for Extrude (replicate 0) or Replicate (1) on the values,
// Browse offering the objects (may be null); 1 with the pages' values on
// OK, 0 on Cancel.
int run_extrude_sheet(int replicate, ExtrudeGeneral* general, ExtrudeTransforms* transforms,
                      const List* objects, QWidget* parent);
