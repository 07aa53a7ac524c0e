/*
 * Builds and runs the lens flare edit dialog. The constructor lays out the frame edits, the halo
 * check box, three side radio buttons, an optional star check box, and one number row per field of
 * the variant, with a slider or a spin button as that field's spec asks. DoDataExchange moves
 * FlareDialogValues to and from these widgets, frames first, and stops when a frame range check
 * fails. flare_edit fills the values from the entry, runs the dialog modally and writes the values
 * back only on OK. Row i of numbers_ pairs with specs[i] and values.fields[i].
 */
#include "modules/effects/lens_flare/flare_dialog.h"

#include "modules/api/fx_module.h"
#include "modules/effects/framework/fx_entry.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/controls/num_edit.h"
#include "platform/ui/controls/spin_button_ctrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The caption is made the edit's buddy, so the mnemonic in its label moves focus to the edit; both
// go into the form as one row.
QLineEdit* add_frame_edit(QFormLayout* form, const char* label, const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    auto* caption = new QLabel(label, parent);
    caption->setBuddy(edit);
    form->addRow(caption, edit);
    return edit;
}

} // namespace

CFlareDialog::CFlareDialog(const FlareVariant& variant, QWidget* parent)
    : CDialogBase(parent), star_(nullptr)
{
    setWindowTitle(variant.title);
    auto* column = new QVBoxLayout(this);

    auto* frames = new QFormLayout;
    start_ = add_frame_edit(frames, "&Start Frame", "start", this);
    end_ = add_frame_edit(frames, "&End Frame", "end", this);
    column->addLayout(frames);

    halo_ = new QCheckBox("&Halo around light sources", this);
    halo_->setObjectName("halo");
    column->addWidget(halo_);
    auto* sides = new QGroupBox(this);
    auto* sideColumn = new QVBoxLayout(sides);
    // The side is exchanged as the index of the checked button and then compared with the
    // FlareSide constants, so the buttons must stay in this order.
    for (const char* text : {"&Both Sides", "&Far Side Only", "&Near Side Only"}) {
        auto* radio = new QRadioButton(text, sides);
        sideColumn->addWidget(radio);
        sides_.push_back(radio);
    }
    sides_[0]->setObjectName("bothSides");
    sides_[1]->setObjectName("farSide");
    sides_[2]->setObjectName("nearSide");
    column->addWidget(sides);
    // star_ stays null for a variant without a star, and DoDataExchange skips it then.
    if (variant.star) {
        star_ = new QCheckBox("S&tar shape at light sources", this);
        star_->setObjectName("star");
        column->addWidget(star_);
    }

    auto* form = new QFormLayout;
    const FlareFieldSpec* specs = flare_field_specs();
    // Each row gets exactly one of slider or spin, chosen by specs[i].control; the other stays
    // null.
    for (uint32_t i = 0; i < variant.field_count; ++i) {
        NumberRow row{new CNumEdit(this), nullptr, nullptr};
        row.edit->setObjectName(QString("field%1").arg(i));
        auto* line = new QHBoxLayout;
        line->addWidget(row.edit);
        if (specs[i].control == FLARE_SLIDER) {
            row.slider = new QSlider(Qt::Horizontal, this);
            line->addWidget(row.slider, 1);
        } else {
            row.spin = new CSpinButtonCtrl(this);
            line->addWidget(row.spin);
        }
        auto* caption = new QLabel(specs[i].label, this);
        caption->setBuddy(row.edit);
        form->addRow(caption, line);
        numbers_.push_back(row);
    }
    column->addLayout(form);
    add_ok_cancel(column);
}

void CFlareDialog::DoDataExchange(CDataExchange& dx)
{
    dx.text(start_, values.start);
    // The end's limits come from the start just exchanged; with start 10, min 1 and max 100, the
    // end must lie in 10 .. 100.
    dx.range(start_, long(values.start), long(min_frame), long(max_frame));
    dx.text(end_, values.end);
    const FlareFrameLimits limits = flare_frame_limits(values.start, min_frame, max_frame);
    dx.range(end_, long(values.end), long(limits.end_min), long(limits.end_max));
    // After a failed range check the remaining controls are not exchanged, so their values stay as
    // they were.
    if (dx.failed())
        return;

    // dx.check works on an int, so the bool is turned into 0 or 1 and back.
    int halo = values.halo ? 1 : 0;
    dx.check(halo_, halo);
    values.halo = halo != 0;
    int side = values.side;
    dx.radio(sides_, side);
    // Any index other than far or near, such as no checked button, falls back to both sides.
    values.side = side == FLARE_FAR_SIDE_ONLY    ? FLARE_FAR_SIDE_ONLY
                  : side == FLARE_NEAR_SIDE_ONLY ? FLARE_NEAR_SIDE_ONLY
                                                 : FLARE_BOTH_SIDES;
    if (star_) {
        int star = values.star ? 1 : 0;
        dx.check(star_, star);
        values.star = star != 0;
    }

    const FlareFieldSpec* specs = flare_field_specs();
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
        NumberRow& row = numbers_[i];
        const FlareFieldSpec& spec = specs[i];
        // The edit is bound to its spin button or slider before each exchange of its value.
        DDX_NumEdit(*row.edit, row.spin, row.slider);
        if (spec.code == FX_CODE_FIXED) {
            // Fixed-point fields get the fixed-point kept rule, so their text is the shortest that
            // converts back to the same fixed value, and they are exchanged as doubles over the
            // spec's steps and scale.
            row.edit->Model().SetKept(fx_kept_fixed);
            DDX_NumEditDouble(dx.save(), *row.edit, spec.min_step, spec.max_step, 0.0, spec.scale,
                              values.fields[i]);
        } else {
            // Integer fields pass through an int, so a fraction in the stored double is truncated
            // toward zero.
            int value = int(values.fields[i]);
            DDX_NumEditInt(dx.save(), *row.edit, spec.min_step, spec.max_step, value);
            values.fields[i] = value;
        }
    }
}

int32_t flare_edit(const FlareVariant& variant, int32_t* fields, uint32_t* flags, uint32_t* start,
                   uint32_t* end, int32_t min_frame, int32_t max_frame)
{
    // Null pointers or a missing QApplication return 0, the same as Cancel, before any widget is
    // made.
    if (!fields || !flags || !start || !end || !QApplication::instance())
        return 0;
    CFlareDialog dialog(variant, QApplication::activeWindow());
    dialog.values = flare_dialog_values(variant, fields, *flags, *start, *end);
    dialog.min_frame = min_frame;
    dialog.max_frame = max_frame;
    // Only IDOK writes back; on any other result the caller's fields, flags and frames are left
    // untouched.
    if (dialog.DoModal() != int(IDOK))
        return 0;
    flare_store_dialog_values(variant, dialog.values, fields, flags, start, end);
    return 1;
}
