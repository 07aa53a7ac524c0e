// Dialog 150, "Transformation Parameters": three values, world or local
// coordinates, the relative choices (rotate, scale, translate), the
// absolute choices (alignment, size, position) and the seventh box, on the
// record of editors/common/transform_params.h. Taking a choice puts its
// default into the three edits. Perform reads everything back; Cancel
// changes nothing.
#pragma once

#include "editors/common/transform_params.h"
#include "platform/ui/dialog.h"

#include <array>
#include <vector>

class CNumEdit;
class QAbstractButton;
class QCheckBox;

class CTransformParamsDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CTransformParamsDlg(TransformParams& params, QWidget* parent = nullptr);

    std::array<CNumEdit*, 3> edits{};
    std::vector<QAbstractButton*> coords; // World, Local
    // Rotate, Scale, Translate, Alignment, Size, Position, the seventh box:
    // the option bits 0x01 to 0x40 in order.
    std::array<QCheckBox*, 7> choices{};

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void choice_taken(int index);

    TransformParams& params;
};

// Runs the dialog on the record: 1 after Perform, 0 after Cancel (the
// record is then as it was).
int run_transform_params_dialog(TransformParams* params, QWidget* parent);
