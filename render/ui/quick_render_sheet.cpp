/*
 * Builds the QuickRender Settings sheet from the Lighting, Globals and Stars/Fog pages defined
 * here plus the shared General, Anti-Alias and Options pages. Every page edits the one
 * QuickRenderValues record the sheet holds. Each page's DoDataExchange moves its controls to and
 * from that record, and colour swatches are converted between three RGB bytes and a packed
 * ColorRef. The sheet starts from the remembered record when it is valid, adds its pages only for
 * the length of DoModal, and copies the edited record back on OK.
 */
#include "render/ui/quick_render_sheet.h"

#include "platform/ui/command_ids.h"
#include "platform/ui/controls/color_button.h"
#include "render/ui/render_pages.h"
#include "render/ui/sheet_controls.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Packs red into the low byte, then green, then blue. For example, {0x10, 0x20, 0x30} becomes
// 0x302010.
ColorRef color_ref(const uint8_t rgb[3])
{
    return ColorRef(rgb[0]) | ColorRef(rgb[1]) << 8 | ColorRef(rgb[2]) << 16;
}

// Unpacks in the reverse order, so 0x302010 gives back {0x10, 0x20, 0x30}; any bits above the low
// 24 are dropped.
void from_color_ref(ColorRef c, uint8_t rgb[3])
{
    rgb[0] = uint8_t(c & 0xff);
    rgb[1] = uint8_t((c >> 8) & 0xff);
    rgb[2] = uint8_t((c >> 16) & 0xff);
}

// Does nothing once an earlier step of the same exchange has failed. After a failed save the
// colour bytes are not overwritten, and the swatch is not reset.
void exchange(CDataExchange& dx, CColorButton* button, uint8_t rgb[3])
{
    if (dx.failed())
        return;
    if (dx.save())
        from_color_ref(button->GetColor(), rgb);
    else
        button->SetColor(color_ref(rgb));
}

CColorButton* swatch(QFormLayout* form, const char* label, QWidget* parent)
{
    auto* button = new CColorButton(parent);
    form->addRow(label, button); // the label's mnemonic focuses the swatch
    // The connection's context is the button itself, so the connection ends when the swatch is
    // destroyed.
    QObject::connect(button, &QPushButton::clicked, button, [button] { button->ChooseColor(); });
    return button;
}

} // namespace

CQuickRenderPage0::CQuickRenderPage0(QuickRenderValues* values, QWidget* parent)
    : CPropertyPage("Lighting", parent), values_(values)
{
    auto* layout = new QVBoxLayout(this);
    addLight = new QCheckBox("Add &Light Source", this);
    layout->addWidget(addLight);
    auto* form = new QFormLayout;
    horizontal = add_num_field(form, "&Horizontal Lighting Angle", true, this);
    vertical = add_num_field(form, "&Vertical Lighting Angle", true, this);
    color = swatch(form, "&Color", this);
    intensity = new QLineEdit(this);
    auto* label = new QLabel("&Intensity", this);
    label->setBuddy(intensity);
    form->addRow(label, intensity);
    layout->addLayout(form);
    layout->addStretch(1);
}

void CQuickRenderPage0::DoDataExchange(CDataExchange& dx)
{
    dx.check(addLight, values_->addLight);
    exchange_num_field(dx, horizontal, LIGHT_ANGLE_SCALE, values_->lightHorizontal);
    exchange_num_field(dx, vertical, LIGHT_ANGLE_SCALE, values_->lightVertical);
    exchange(dx, color, values_->lightColor);
    dx.text(intensity, values_->intensity);
    // Intensity is checked only on a save that has not already failed. Zero and negative values
    // stop the sheet with a message at the Intensity edit.
    if (dx.save() && !dx.failed() && !(values_->intensity > 0.0))
        dx.fail(intensity, "Please enter a number greater than zero");
}

CQuickRenderPage1::CQuickRenderPage1(QuickRenderValues* values, QWidget* parent)
    : CPropertyPage("Globals", parent), values_(values)
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    background = swatch(form, "Ba&ckground", this);
    ambient = swatch(form, "&Ambient Light", this);
    defocus = add_num_field(form, "&Defocusing (Pixels)", true, this);
    const FileNameRow brush = labelled_file_name(form, "&Global Brush", "&Browse", this);
    globalBrush = brush.edit;
    browseBrush = brush.browse;
    const FileNameRow picture = labelled_file_name(form, "Backdrop &Picture", "B&rowse", this);
    backdrop = picture.edit;
    browseBackdrop = picture.browse;
    connect(browseBrush, &QPushButton::clicked, this, [this] { OnBrowse(globalBrush); });
    connect(browseBackdrop, &QPushButton::clicked, this, [this] { OnBrowse(backdrop); });
    layout->addLayout(form);
    layout->addStretch(1);
}

// The edit's current text is the dialog's starting path. If the callback is missing or the dialog
// is cancelled, the edit is left as it was.
void CQuickRenderPage1::OnBrowse(QLineEdit* name)
{
    std::string path = name->text().toStdString();
    if (browseImage && browseImage(this, path))
        name->setText(QString::fromStdString(path));
}

void CQuickRenderPage1::DoDataExchange(CDataExchange& dx)
{
    exchange(dx, background, values_->background);
    exchange(dx, ambient, values_->ambient);
    exchange_num_field(dx, defocus, DEFOCUS_SCALE, values_->defocus);
    dx.text(globalBrush, values_->globalBrush);
    dx.text(backdrop, values_->backdrop);
    // Each load sets whether the two Browse buttons are enabled, from whether browseImage is set.
    // quick_render assigns it before DoModal, so the first load already sees it.
    if (!dx.save()) {
        browseBrush->setEnabled(bool(browseImage));
        browseBackdrop->setEnabled(bool(browseImage));
    }
}

CQuickRenderPage2::CQuickRenderPage2(QuickRenderValues* values, QWidget* parent)
    : CPropertyPage("Stars/Fog", parent), values_(values)
{
    auto* layout = new QVBoxLayout(this);
    auto* fogBox = new QGroupBox("Global &Fog", this);
    auto* fogForm = new QFormLayout(fogBox);
    fogLength = new QLineEdit(fogBox);
    fogForm->addRow("&Length", fogLength);
    fogColor = swatch(fogForm, "&Color", fogBox);
    fogTop = new QLineEdit(fogBox);
    fogBottom = new QLineEdit(fogBox);
    fogForm->addRow("&Top (Z)", fogTop);
    fogForm->addRow("&Bot. (Z)", fogBottom);
    layout->addWidget(fogBox);
    auto* starBox = new QGroupBox("&Star Field", this);
    auto* starForm = new QFormLayout(starBox);
    density = add_num_field(starForm, "&Density", true, starBox);
    size = add_num_field(starForm, "Si&ze (pixels)", true, starBox);
    saturation = add_num_field(starForm, "C&olor Sat.", true, starBox);
    layout->addWidget(starBox);
}

void CQuickRenderPage2::DoDataExchange(CDataExchange& dx)
{
    dx.text(fogLength, values_->fogLength);
    // Fog length is limited to 0..32767, and only on save. Loading shows whatever the record
    // holds.
    if (dx.save())
        dx.range(fogLength, values_->fogLength, 0.0, 32767.0);
    exchange(dx, fogColor, values_->fogColor);
    dx.text(fogTop, values_->fogTop);
    dx.text(fogBottom, values_->fogBottom);
    exchange_num_field(dx, density, STAR_DENSITY_SCALE, values_->starDensity);
    exchange_num_field(dx, size, STAR_SIZE_SCALE, values_->starSize);
    exchange_num_field(dx, saturation, STAR_COLOR_SCALE, values_->starColor);
}

CQuickRenderSheet::CQuickRenderSheet(QuickRenderValues* remembered, bool globals, QWidget* parent)
    : CPropertySheet("QuickRender Settings", parent, false), remembered_(remembered),
      globals_(globals)
{
    // A null or not-yet-valid remembered record leaves values at its defaults.
    if (remembered_ && remembered_->valid)
        values = *remembered_;
    // The record keeps two addLight slots: slot 1 for sheets with the Globals pages and slot 0 for
    // sheets without. Each kind of sheet therefore remembers its own checkbox.
    values.addLight = values.addLightSlot[globals_ ? 1 : 0];
    // Every page keeps a pointer into this sheet's values, or into values.general, so the pages
    // must not outlive the sheet. The unique_ptr members ensure that.
    general = std::make_unique<CRenderPage4>(&values.general);
    lighting = std::make_unique<CQuickRenderPage0>(&values);
    globalsPage = std::make_unique<CQuickRenderPage1>(&values);
    starsFog = std::make_unique<CQuickRenderPage2>(&values);
    antiAlias = std::make_unique<CRenderPage5>(&values.general);
    options = std::make_unique<CRenderPage6>(&values.general);
}

CQuickRenderSheet::~CQuickRenderSheet()
{
    // Pages are removed before the unique_ptr members delete them, so the base sheet never holds
    // pointers to deleted pages.
    while (GetPageCount() > 0)
        RemovePage(0);
}

int CQuickRenderSheet::DoModal()
{
    // Pages are attached only for this run. Globals and Stars/Fog are attached only when globals_
    // is set, so their fields keep their starting values otherwise.
    AddPage(general.get());
    AddPage(lighting.get());
    if (globals_) {
        AddPage(globalsPage.get());
        AddPage(starsFog.get());
    }
    AddPage(antiAlias.get());
    AddPage(options.get());
    const int result = CPropertySheet::DoModal();
    while (GetPageCount() > 0)
        RemovePage(0);
    if (result == int(IDOK) && remembered_) {
        QuickRenderValues stored = values;
        // The current checkbox goes back into the slot it was read from at construction. The other
        // slot keeps its remembered state.
        stored.addLightSlot[globals_ ? 1 : 0] = values.addLight;
        // Pages that took no part kept the remembered values they started from.
        stored.valid = true;
        *remembered_ = stored;
    }
    return result;
}
