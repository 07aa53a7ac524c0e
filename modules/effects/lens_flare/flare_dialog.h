// The edit dialog of the lens flare effects: the frame range, the halo, side
// and star switches and a number entry for each field, with its spin button
// or slider. Shows and reads back FlareDialogValues; the rules of the values
// are the plain functions of flare_fields.h.
#pragma once

#include "modules/effects/lens_flare/flare_dialog_values.h"
#include "platform/ui/dialog.h"

#include <vector>

class CNumEdit;
class CSpinButtonCtrl;
class QAbstractButton;
class QLineEdit;
class QSlider;

class CFlareDialog : public CDialogBase {
public:
    CFlareDialog(const FlareVariant& variant, QWidget* parent = nullptr);

    // Set before the run; on OK the values read back, the start frame within
    // min_frame .. max_frame and the end frame within start .. max_frame.
    FlareDialogValues values;
    int min_frame = 1;
    int max_frame = 9999;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    struct NumberRow {
        CNumEdit* edit;
        CSpinButtonCtrl* spin; // null beside a slider
        QSlider* slider;       // null beside a spin button
    };

    QLineEdit* start_;
    QLineEdit* end_;
    QAbstractButton* halo_;
    std::vector<QAbstractButton*> sides_;
    QAbstractButton* star_; // null in the first version
    std::vector<NumberRow> numbers_;
};

// The edit entry of both versions: runs the dialog over the module's
// application window on a copy of the values; on OK writes back the fields,
// the flags byte and the frames and returns 1, on Cancel 0.
int32_t flare_edit(const FlareVariant& variant, int32_t* fields, uint32_t* flags, uint32_t* start,
                   uint32_t* end, int32_t min_frame, int32_t max_frame);
