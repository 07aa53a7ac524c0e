// Dialog 290, "Applique Controls": the brush image Applique displaces the
// first picked object by, how it is wrapped around the object, and where its
// axes lie. The dialog keeps its brush between runs: Edit Axes ends a run so
// that the axes can be moved in the panes, and the dialog then shows again.
#pragma once

#include "editors/detail/dialogs/applique_rules.h"
#include "geometry/mesh/applique.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct Object;

class CAppliqueDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CAppliqueDlg(Object* object, QWidget* parent = nullptr);

    // The program's image file dialog (1 with the path set), its picture
    // viewer, and the Transformation dialog run on the brush axes (given in
    // the object's coordinates; true when it changed them). Without them
    // Browse, View Brush and Transform Axes do nothing.
    std::function<int(std::string&)> browse;
    std::function<void(const std::string&)> view;
    std::function<bool(FrameSize&)> transformAxes;

    Object* object;
    AppliqueBrush brush = applique_default_brush();
    // The object's extent and margins, taken when the dialog first opens.
    AppliqueBounds bounds;
    // The wrap method the axes were last fitted or confirmed for.
    int confirmedWrap = APPLIQUE_SPHERE_Z;
    // Set by Edit Axes: the run ended so that the axes can be edited.
    bool editAxesRequest = false;
    // Non-zero while a button's work or an axes edit is under way.
    int busy = 0;
    bool firstOpening = true;

    QLineEdit* fileEdit = nullptr;          // 2223
    QPushButton* browseButton = nullptr;    // 2224
    QSpinBox* frameSpin = nullptr;          // 2225 with 2226
    std::vector<QAbstractButton*> wraps;    // 2227-2230
    QCheckBox* repeatBox = nullptr;         // 2231
    QCheckBox* mirrorBox = nullptr;         // 2232
    QCheckBox* inverseBox = nullptr;        // 2233
    QPushButton* viewButton = nullptr;      // 2234
    QPushButton* editAxesButton = nullptr;  // 2235
    QPushButton* transformButton = nullptr; // 2236

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void on_browse();
    void on_view();
    void on_wrap(int wrap);
    void on_edit_axes();
    void on_transform_axes();
    void update_view_button();
    void enable_repeat_mirror(bool on);
};
