// Dialog 232, "Edge Filter": the settings with which Pick/Edge Filter picks
// or unpicks the edges of the current object (face angle, face count,
// shading and quickdraw bits). It opens with the defaults each time.
#pragma once

#include "geometry/mesh/edge_filter.h"
#include "platform/ui/dialog.h"

#include <vector>

class QAbstractButton;
class QCheckBox;
class QLineEdit;

class CEdgeFilterDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CEdgeFilterDlg(EdgeFilterSettings& settings, QWidget* parent = nullptr);

    QCheckBox* byAngle = nullptr;
    QLineEdit* minAngle = nullptr;
    QLineEdit* maxAngle = nullptr;
    QCheckBox* byCount = nullptr;
    QLineEdit* minCount = nullptr;
    QLineEdit* maxCount = nullptr;
    std::vector<QAbstractButton*> action;    // Pick Edges, Unpick Edges
    std::vector<QAbstractButton*> shading;   // Don't Care, Sharp Only, Soft Only
    std::vector<QAbstractButton*> quickdraw; // Don't Care, Quickdraw Only, Normal Only

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    EdgeFilterSettings& settings_;
};

// Runs the dialog on default settings; 1 with them on OK, 0 on Cancel.
int run_edge_filter_dialog(EdgeFilterSettings* settings, QWidget* parent);
