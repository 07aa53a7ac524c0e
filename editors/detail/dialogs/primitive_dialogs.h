// The parameter dialogs of Object/New/Primitive and Object/New/Deform Tool:
// one form per primitive with its fields, defaults and limits from the
// tables of primitives_form.h. Every dialog opens with the defaults; OK
// checks the section counts against their ranges and keeps the dialog open
// on a value out of range.
#pragma once

#include "geometry/mesh/primitives_form.h"
#include "platform/ui/dialog.h"

#include <vector>

class QCheckBox;
class QLineEdit;

class CPrimitivePropDlg : public CDialogBase {
    Q_OBJECT
public:
    CPrimitivePropDlg(PrimitiveKind kind, QWidget* parent = nullptr);

    PrimitiveKind kind() const { return kind_; }
    // The values, in the order of the form's fields.
    PrimitiveValues values;

    // The control of field i: a line edit, or a check box for a flag.
    QLineEdit* edit(int field) const { return edits_[field]; }
    QCheckBox* check(int field) const { return checks_[field]; }

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    PrimitiveKind kind_;
    std::vector<QLineEdit*> edits_;
    std::vector<QCheckBox*> checks_;
};

// The dialogs by their own names ("Sphere Properties" ... "Deform Tool
// Properties").
#define SOLVANE_PRIMITIVE_DIALOG(NAME, KIND)                                                       \
    class NAME : public CPrimitivePropDlg {                                                        \
    public:                                                                                        \
        explicit NAME(QWidget* parent = nullptr) : CPrimitivePropDlg(KIND, parent) {}              \
    };
SOLVANE_PRIMITIVE_DIALOG(CSpherePropDlg, PRIMITIVE_SPHERE)
SOLVANE_PRIMITIVE_DIALOG(CTubePropDlg, PRIMITIVE_TUBE)
SOLVANE_PRIMITIVE_DIALOG(CConePropDlg, PRIMITIVE_CONE)
SOLVANE_PRIMITIVE_DIALOG(CTorusPropDlg, PRIMITIVE_TORUS)
SOLVANE_PRIMITIVE_DIALOG(CDiskPropDlg, PRIMITIVE_DISK)
SOLVANE_PRIMITIVE_DIALOG(CPlanePropDlg, PRIMITIVE_PLANE)
SOLVANE_PRIMITIVE_DIALOG(CDeformToolDlg, PRIMITIVE_DEFORM_TOOL)
#undef SOLVANE_PRIMITIVE_DIALOG

// Asks "Primitive &Type:" (Sphere, Tube, Cone, Torus, Disk, Plane), runs that
// primitive's dialog with its defaults and builds the object on OK. Null on
// Cancel in either, or after the builder's message.
Object* make_primitive(QWidget* parent);
// The deform-tool dialog, then the lattice object; null on Cancel or refusal.
Object* make_deform_tool(QWidget* parent);
