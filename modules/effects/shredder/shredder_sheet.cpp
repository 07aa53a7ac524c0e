/*
 * Builds the shredder's three dialog pages over one shared Settings and runs them as a sheet. Each
 * page binds its widgets to fields of that Settings when it is built. DoDataExchange then moves
 * values between the widgets and Settings, in the direction dx gives. fx_edit hands the sheet type
 * and the two converters from shredder_rules to fx_edit_settings.
 */
#include "modules/effects/shredder/shredder_sheet.h"

#include "modules/effects/framework/fx_entry.h"
#include "platform/ui/data_exchange.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace shredder {

namespace {

// Adds a row for each table entry on the given page, in table order, each bound to the Settings
// value at the entry's field.
void add_table_rows(QWidget* page, QFormLayout* form, FxNumberRows& rows, Settings& settings,
                    Page which)
{
    for (int i = 0; i < number_control_count; ++i)
        if (number_controls[i].page == which)
            rows.add(page, form, number_controls[i].label,
                     &settings.values[number_controls[i].field], 0, 0, 0, fx_kept_fixed);
}

} // namespace

CShredderPage0::CShredderPage0(Settings& settings, const FxServices* services, int min_frame,
                               int max_frame)
    : CPropertyPage(page_titles[GENERAL_PAGE]), settings_(settings), min_frame_(min_frame),
      max_frame_(max_frame)
{
    // The General page reads top to bottom: frame range, the two radio groups, the two switches,
    // then the subgroup name and the face limit.
    auto* column = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    column->addLayout(top);
    frames.add(this, top, "&Start Frame", "&End Frame");
    pieces = fx_radio_group(this, column, {"&Whole Objects ", "&Defined Subgroups", "&Go Crazy !"});
    bounding = fx_radio_group(
        this, column, {"&No Bounding", "&Max Bounding", "M&inimal Bounding", "&Average Bounding"});
    bounce = fx_check_box(this, column, "B&ounce");
    flip = fx_check_box(this, column, "&Flip On Bounce");
    auto* form = new QFormLayout;
    column->addLayout(form);
    // Matches the 18-byte subgroup buffer in Settings, which leaves room for the terminator.
    subgroup.max_chars = SUBGROUP_MAX_CHARS;
    subgroup.add(this, form, "Bounding S&ubgroup", services);
    // A checked integer in 0..MAX_FACES_LIMIT.
    numbers.add_int(this, form, "Ma&x Faces Grouped", &settings.max_faces,
                    FxNumberRows::CHECKED_INT, 0, MAX_FACES_LIMIT);
}

void CShredderPage0::DoDataExchange(CDataExchange& dx)
{
    // The frame range is checked against the bounds passed in at construction.
    frames.exchange(dx, &settings_.start, &settings_.end, min_frame_, max_frame_);
    dx.radio(pieces, settings_.pieces);
    dx.radio(bounding, settings_.bounding);
    fx_exchange_check(dx, bounce, settings_.bounce);
    fx_exchange_check(dx, flip, settings_.flip);
    subgroup.exchange(dx, settings_.subgroup);
    numbers.exchange(dx);
}

CPropertyPage1::CPropertyPage1(Settings& settings) : CPropertyPage(page_titles[TIMING_PAGE])
{
    auto* form = new QFormLayout(this);
    add_table_rows(this, form, numbers, settings, TIMING_PAGE);
    numbers.add_int(this, form, "&Hold at Frame #", &settings.hold_frame);
}

CPropertyPage3::CPropertyPage3(Settings& settings)
    : CPropertyPage(page_titles[TRAJECTORY_PAGE]), settings_(settings)
{
    auto* form = new QFormLayout(this);
    add_table_rows(this, form, numbers, settings, TRAJECTORY_PAGE);
    numbers.add_int(this, form, "&Random Seed", &settings.seed);
    // Looked up by object name. findChild gives null when no child has that name. DoDataExchange
    // hands it to dx.fail so that the failure points at the gravity row.
    gravity = findChild<QLineEdit*>("Gravity Acceleration");
}

void CPropertyPage3::DoDataExchange(CDataExchange& dx)
{
    numbers.exchange(dx);
    // Checked only when saving, and only if the rows exchanged without failing, so at most one
    // failure is raised per exchange.
    if (dx.save() && !dx.failed() && !gravity_valid(settings_.values[GRAVITY]))
        dx.fail(gravity, GRAVITY_MESSAGE);
}

// All three pages share the same Settings, so edits on any page land in one object.
CShredderSheet::CShredderSheet(Settings& settings, const FxServices* services, int min_frame,
                               int max_frame, QWidget* parent)
    : CPropertySheet(SHEET_TITLE, parent, false), general(settings, services, min_frame, max_frame),
      timing(settings), trajectory(settings)
{
}

bool CShredderSheet::Run()
{
    // The pages are shown in this order.
    return fx_run_sheet(*this, {&general, &timing, &trajectory});
}

int32_t fx_edit(const FxServices* services, int32_t* fields, uint32_t* flags, uint32_t* start,
                uint32_t* end, int32_t min_frame, int32_t max_frame)
{
    // Returns the result of fx_edit_settings. settings_from and settings_to do the conversion in
    // each direction.
    return fx_edit_settings<CShredderSheet>(services, fields, flags, start, end, min_frame,
                                            max_frame, settings_from, settings_to);
}

} // namespace shredder
