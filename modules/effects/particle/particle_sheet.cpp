/*
 * Builds the particle property sheet from the shared control table. Four pages are all bound to
 * one Settings, so every page reads and writes the same values. Each page constructor lays out its
 * widgets; DoDataExchange moves values between those widgets and the Settings in a fixed order.
 * fx_edit hands the sheet type and the settings_from and settings_to conversions to
 * fx_edit_settings.
 */
#include "modules/effects/particle/particle_sheet.h"

#include "platform/ui/data_exchange.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace particle {

namespace {

// The table's rows of the page, optionally only one field or all but one.
void add_table_rows(QWidget* page, QFormLayout* form, FxNumberRows& rows, Settings& settings,
                    Page which, int only = -1, int skip = -1)
{
    for (int i = 0; i < number_control_count; ++i) {
        const NumberControl& c = number_controls[i];
        // only >= 0 keeps just that one field, and skip drops one field. Rows without a slider are
        // added with both step bounds 0.
        if (c.page != which || (only >= 0 && c.field != only) || c.field == skip)
            continue;
        rows.add(page, form, c.label, &settings.values[c.field], c.slider ? c.first_step : 0,
                 c.slider ? c.last_step : 0, c.offset);
    }
}

} // namespace

CParticlePage0::CParticlePage0(Settings& settings, int min_frame, int max_frame)
    : CPropertyPage(page_titles[GENERAL_PAGE]), settings_(settings), min_frame_(min_frame),
      max_frame_(max_frame)
{
    auto* column = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    column->addLayout(top);
    frames.add(this, top, "&Start Frame", "&End Frame");
    // The buttons follow the Mode order, so the index stored in settings.mode converts straight to
    // a Mode.
    modes = fx_radio_group(this, column, {"&Normal", "&Delayed", "&Rain", "E&mission"});
    bounce = fx_check_box(this, column, "&Bounce");
    taper = fx_check_box(this, column, "&Taper");
    reverse = fx_check_box(this, column, "Re&verse timing");
    return_home = fx_check_box(this, column, "Ret&urn to original positions");
    auto* form = new QFormLayout;
    column->addLayout(form);
    add_table_rows(this, form, numbers, settings, GENERAL_PAGE);
    numbers.add_int(this, form, "Rand&om Seed", &settings.seed, FxNumberRows::SLIDER_INT, 0,
                    SEED_MAX);
}

void CParticlePage0::DoDataExchange(CDataExchange& dx)
{
    // The frame range is exchanged against the min_frame and max_frame given to the constructor.
    frames.exchange(dx, &settings_.start, &settings_.end, min_frame_, max_frame_);
    dx.radio(modes, settings_.mode);
    fx_exchange_check(dx, bounce, settings_.bounce);
    fx_exchange_check(dx, taper, settings_.taper);
    fx_exchange_check(dx, reverse, settings_.reverse);
    fx_exchange_check(dx, return_home, settings_.return_home);
    numbers.exchange(dx);
}

CParticlePage1::CParticlePage1(Settings& settings, const FxServices* services)
    : CPropertyPage(page_titles[FACES_PAGE]), settings_(settings)
{
    auto* form = new QFormLayout(this);
    // The form is split so that Scale Delay comes first, then the subgroup name, then the other
    // Faces rows. delay and numbers are separate row sets, and each is exchanged.
    add_table_rows(this, form, delay, settings, FACES_PAGE, SCALE_DELAY);
    subgroup.max_chars = SUBGROUP_MAX_CHARS;
    subgroup.add(this, form, "Sub&group Name", services);
    add_table_rows(this, form, numbers, settings, FACES_PAGE, -1, SCALE_DELAY);
    // Looked up by the object name "Scaling" so that a failed check can point at that box.
    scaling = findChild<QLineEdit*>("Scaling");
}

void CParticlePage1::DoDataExchange(CDataExchange& dx)
{
    delay.exchange(dx);
    subgroup.exchange(dx, settings_.subgroup);
    numbers.exchange(dx);
    // Checked only when saving and only if every earlier exchange passed, so at most one failure
    // is raised per exchange.
    if (dx.save() && !dx.failed() && !scaling_valid(settings_.values[SCALING]))
        dx.fail(scaling, SCALING_MESSAGE);
}

// Used for the Travel and Wind pages, which hold only table rows.
CParticleNumberPage::CParticleNumberPage(Settings& settings, Page page)
    : CPropertyPage(page_titles[page])
{
    auto* form = new QFormLayout(this);
    add_table_rows(this, form, numbers, settings, page);
}

// Every page gets the same Settings reference.
CParticleSheet::CParticleSheet(Settings& settings, const FxServices* services, int min_frame,
                               int max_frame, QWidget* parent)
    : CPropertySheet(SHEET_TITLE, parent, false), general(settings, min_frame, max_frame),
      faces(settings, services), travel(settings, TRAVEL_PAGE), wind(settings, WIND_PAGE)
{
}

bool CParticleSheet::Run()
{
    // The pages appear in this order: General, Faces, Travel, Wind.
    return fx_run_sheet(*this, {&general, &faces, &travel, &wind});
}

int32_t fx_edit(const FxServices* services, int32_t* fields, uint32_t* flags, uint32_t* start,
                uint32_t* end, int32_t min_frame, int32_t max_frame)
{
    return fx_edit_settings<CParticleSheet>(services, fields, flags, start, end, min_frame,
                                            max_frame, settings_from, settings_to);
}

} // namespace particle
