/*
 * Builds the four surface pages of the attribute sheet (Basic, Special, Misc. and Light) and moves
 * each page's values between its controls and the AttribValues held by the sheet's model. Each
 * page builds its controls in its constructor, then calls watch() on them so that a user edit
 * marks the page modified. DoDataExchange runs in both directions: when loading it fills the
 * controls and enables the "all faces" boxes, and when saving it reads the controls back. The
 * Light page shows one of four tabs at a time and exchanges only the controls of the tab that is
 * current, so switching tabs saves the old tab before loading the new one.
 */
#include "render/ui/attrib_pages.h"

#include "platform/ui/controls/color_button.h"
#include "platform/ui/controls/num_edit.h"
#include "platform/ui/controls/number_text.h"
#include "render/ui/attrib_sheet.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Passes the field's edit, spin and slider to DDX_NumEdit; every DoDataExchange below calls this
// before it exchanges that field's number.
void attach(NumField& n)
{
    DDX_NumEdit(*n.edit, n.spin, n.slider);
}

// Puts one radio button per text in a vertical column inside the box; the vector keeps the order
// of the texts, which is the order DoDataExchange hands to dx.radio.
std::vector<QAbstractButton*> radio_group(QGroupBox* box, std::initializer_list<const char*> texts)
{
    auto* layout = new QVBoxLayout(box);
    std::vector<QAbstractButton*> radios;
    for (const char* text : texts) {
        auto* radio = new QRadioButton(text, box);
        layout->addWidget(radio);
        radios.push_back(radio);
    }
    return radios;
}

// Adds a form row of a palette colour button with a label as its buddy, so the label's mnemonic
// focuses the button. When box is non-null it also creates a checkbox to the right of the button
// and writes it through the pointer; with nullptr the row has no checkbox.
CColorButton* swatch_row(QFormLayout* form, const QString& label, QCheckBox** box, QWidget* parent)
{
    // A swatch shows only its colour: its name stands beside it.
    auto* button = new CColorButton(parent);
    button->SetUsePalette(true);
    // The accessible name drops the mnemonic marker, so "Base &Color" becomes "Base Color".
    button->setAccessibleName(QString(label).remove('&'));
    auto* name = new QLabel(label, parent);
    name->setBuddy(button);
    auto* row = new QHBoxLayout;
    // Stretch factor 1 lets the swatch take the row's spare width, leaving the checkbox at its
    // natural size.
    row->addWidget(button, 1);
    if (box) {
        *box = new QCheckBox(parent);
        row->addWidget(*box);
    }
    form->addRow(name, row);
    return button;
}

// Swatches show their member colours when loading and give them back when
// saving.
void exchange_color(CDataExchange& dx, CColorButton* button, AttribColor& colour)
{
    // When saving, the button's colour goes into the model; when loading, the model's colour is
    // set on the button and update() repaints it.
    if (dx.save())
        colour = button->GetColor();
    else {
        button->SetColor(colour);
        button->update();
    }
}

} // namespace

// --- CAttribPage -------------------------------------------------------------

CAttribPage::CAttribPage(CAttribSheet& sheet, const QString& title)
    : CPropertyPage(title), sheet_(sheet)
{
}

// Every page reads and writes the same surface values of the sheet's model, so an edit saved by
// one page is what the others load.
AttribValues& CAttribPage::values() const
{
    return sheet_.model().surface;
}

// QCheckBox::clicked fires only on user action, not on setChecked, so filling the box during a
// load does not mark the page modified.
void CAttribPage::watch(QCheckBox* box)
{
    connect(box, &QCheckBox::clicked, this, [this] { SetModified(true); });
}

void CAttribPage::watch(CNumEdit* edit)
{
    connect(edit, &CNumEdit::numberChanged, this, [this] { SetModified(true); });
}

void CAttribPage::watch(QLineEdit* edit)
{
    // textEdited, unlike textChanged, is not emitted by setText, so loading the name or intensity
    // does not count as an edit.
    connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(true); });
}

void CAttribPage::watch(QAbstractButton* radio)
{
    connect(radio, &QAbstractButton::clicked, this, [this] { SetModified(true); });
}

// --- Basic -------------------------------------------------------------------

CAttribPage0::CAttribPage0(CAttribSheet& sheet) : CAttribPage(sheet, "Basic")
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Only the base colour row gets an "all faces" checkbox; the specular row passes nullptr and
    // has none.
    color = swatch_row(form, "Base &Color", &colorAll, this);
    specular = swatch_row(form, "&Specular Color", nullptr, this);
    hardness = add_num_field(form, "Spec. &Hardness", true, this);
    layout->addLayout(form);
    phong = new QCheckBox("&Phong Shaded", this);
    layout->addWidget(phong);
    auto* group = new QGroupBox("&Quickdraw", this);
    // Radio order Off, Bounding Box, Quick Edges is the order of the indices exchanged with
    // v.quickdraw.
    quickdraw = radio_group(group, {"Off", "&Bounding Box", "Quick &Edges"});
    layout->addWidget(group);
    layout->addStretch(1);
    // The swatches are watched through their own handlers rather than watch(), because a cancelled
    // colour dialog must not mark the page modified.
    connect(color, &QPushButton::clicked, this, &CAttribPage0::OnColor);
    connect(specular, &QPushButton::clicked, this, &CAttribPage0::OnSpecular);
    watch(colorAll);
    watch(phong);
    watch(hardness.edit);
    for (QAbstractButton* radio : quickdraw)
        watch(radio);
}

void CAttribPage0::OnColor()
{
    // If the user cancels the colour dialog nothing changes. After a real choice the "all faces"
    // box is ticked, but only when the object has faces, since that is the only case in which
    // DoDataExchange enables the box.
    if (!color->ChooseColor())
        return;
    if (values().hasFaces)
        colorAll->setChecked(true);
    SetModified(true);
}

void CAttribPage0::OnSpecular()
{
    // Marks the page modified only when a colour was actually chosen.
    if (specular->ChooseColor())
        SetModified(true);
}

bool CAttribPage0::OnApply()
{
    // Asks the sheet for a new preview render before the base class applies the page.
    attrib_sheet().RequestRebuild();
    return CAttribPage::OnApply();
}

void CAttribPage0::DoDataExchange(CDataExchange& dx)
{
    AttribValues& v = values();
    // The enabled state of the "all faces" box is set only on load, from whether the object has
    // faces; saving leaves it as it is.
    if (!dx.save())
        colorAll->setEnabled(v.hasFaces != 0);
    attach(hardness);
    dx.check(phong, v.phong);
    dx.radio(quickdraw, v.quickdraw);
    dx.check(colorAll, v.colorAllFaces);
    // Hardness is exchanged as a byte clamped to the range 0 to 255.
    DDX_NumEditByte(dx.save(), *hardness.edit, 0, 255, v.hardness);
    exchange_color(dx, color, v.color);
    exchange_color(dx, specular, v.specular);
}

// --- Special -----------------------------------------------------------------

CAttribPage1::CAttribPage1(CAttribSheet& sheet) : CAttribPage(sheet, "Special")
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Reflectivity and filter colour each get an "all faces" checkbox, unlike the specular row of
    // the Basic page.
    reflect = swatch_row(form, "&Reflectivity", &reflectAll, this);
    filter = swatch_row(form, "&Filter Color", &filterAll, this);
    shininess = add_num_field(form, "&Shininess", true, this);
    layout->addLayout(form);
    auto* group = new QGroupBox("Inde&x of Refraction", this);
    auto* groupForm = new QFormLayout(group);
    // The index edit sits in its group with an empty label, because the group title names it.
    refraction = add_num_field(groupForm, "", true, group);
    auto* presets = new QHBoxLayout;
    air = new QPushButton("A&ir", group);
    glass = new QPushButton("&Glass", group);
    water = new QPushButton("&Water", group);
    plastic = new QPushButton("&Plastic", group);
    for (QAbstractButton* b : {air, glass, water, plastic})
        presets->addWidget(b);
    groupForm->addRow(presets);
    layout->addWidget(group);
    layout->addStretch(1);
    connect(reflect, &QPushButton::clicked, this, &CAttribPage1::OnReflect);
    connect(filter, &QPushButton::clicked, this, &CAttribPage1::OnFilter);
    // Each preset button calls OnPreset with its index of refraction constant from the header.
    connect(air, &QAbstractButton::clicked, this, [this] { OnPreset(REFRACTION_AIR); });
    connect(glass, &QAbstractButton::clicked, this, [this] { OnPreset(REFRACTION_GLASS); });
    connect(water, &QAbstractButton::clicked, this, [this] { OnPreset(REFRACTION_WATER); });
    connect(plastic, &QAbstractButton::clicked, this, [this] { OnPreset(REFRACTION_PLASTIC); });
    watch(reflectAll);
    watch(filterAll);
    watch(shininess.edit);
    watch(refraction.edit);
}

void CAttribPage1::OnReflect()
{
    if (!reflect->ChooseColor())
        return;
    // Same pattern as the Basic colour: the reflect "all faces" box is ticked only when the model
    // reports reflect faces, and a cancelled dialog changes nothing.
    if (values().reflectHasFaces)
        reflectAll->setChecked(true);
    SetModified(true);
}

void CAttribPage1::OnFilter()
{
    if (!filter->ChooseColor())
        return;
    // The filter box is ticked only when the model reports filter faces, which matches when
    // DoDataExchange enables it.
    if (values().filterHasFaces)
        filterAll->setChecked(true);
    SetModified(true);
}

void CAttribPage1::OnPreset(double index)
{
    // Only the edit's text changes; the number reaches v.refraction at the next saving exchange.
    // SetModified is called directly, so marking the page does not depend on any signal the edit
    // sends on setText.
    refraction.edit->setText(QString::fromStdString(format_shortest_fixed(index, 6)));
    SetModified(true);
}

void CAttribPage1::DoDataExchange(CDataExchange& dx)
{
    AttribValues& v = values();
    if (!dx.save()) {
        // Each "all faces" box is enabled on load only when its colour has faces on the object.
        reflectAll->setEnabled(v.reflectHasFaces != 0);
        filterAll->setEnabled(v.filterHasFaces != 0);
    }
    attach(shininess);
    attach(refraction);
    dx.check(reflectAll, v.reflectAllFaces);
    dx.check(filterAll, v.filterAllFaces);
    DDX_NumEditByte(dx.save(), *shininess.edit, 0, 255, v.shininess);
    // The index of refraction is exchanged as a double, with range and step arguments passed to
    // DDX_NumEditDouble.
    DDX_NumEditDouble(dx.save(), *refraction.edit, 0, 255, 1.0, 0.01, v.refraction);
    exchange_color(dx, reflect, v.reflect);
    exchange_color(dx, filter, v.filter);
}

// --- Misc. -------------------------------------------------------------------

CAttribPage2::CAttribPage2(CAttribSheet& sheet) : CAttribPage(sheet, "Misc.")
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name = new QLineEdit(this);
    // The edit's 17-character limit matches the max_chars check in DoDataExchange, so typing
    // cannot produce a name the exchange would refuse.
    name->setMaxLength(17);
    auto* nameLabel = new QLabel("&Name", this);
    nameLabel->setBuddy(name);
    form->addRow(nameLabel, name);
    fogLength = add_num_field(form, "&Fog Length", false, this);
    roughness = add_num_field(form, "&Roughness", true, this);
    brightness = add_num_field(form, "&Brightness", true, this);
    layout->addLayout(form);
    layout->addStretch(1);
    watch(name);
    watch(fogLength.edit);
    watch(roughness.edit);
    watch(brightness.edit);
}

void CAttribPage2::DoDataExchange(CDataExchange& dx)
{
    AttribValues& v = values();
    attach(fogLength);
    attach(roughness);
    attach(brightness);
    dx.text(name, v.name);
    // Checks the name against the 17-character limit after the text exchange.
    dx.max_chars(name, v.name, 17);
    // Fog length is exchanged as a float over 0 to 32767; roughness and brightness are bytes over
    // 0 to 255.
    DDX_NumEditFloat(dx.save(), *fogLength.edit, 0, 32767, 0.0, 1.0, v.fogLength);
    DDX_NumEditByte(dx.save(), *roughness.edit, 0, 255, v.roughness);
    DDX_NumEditByte(dx.save(), *brightness.edit, 0, 255, v.brightness);
}

// --- Light -------------------------------------------------------------------

CAttribPage3::CAttribPage3(CAttribSheet& sheet) : CAttribPage(sheet, "Light")
{
    auto* layout = new QVBoxLayout(this);
    tabs = new QTabBar(this);
    for (const char* text : {"Basic", "Directionality", "Shape", "Falloff"})
        tabs->addTab(text);
    // The stack's pages are added in the same order as the tabs (Basic first, then Directionality,
    // Shape and Falloff), so a tab index is also a stack index.
    stack = new QStackedWidget(this);
    layout->addWidget(tabs);
    layout->addWidget(stack, 1);

    auto* basicTab = new QWidget(stack);
    auto* basicLayout = new QVBoxLayout(basicTab);
    lightSource = new QCheckBox("Object is &Light Source", basicTab);
    castsShadows = new QCheckBox("Casts &Shadows", basicTab);
    softShadows = new QCheckBox("So&ft Shadows", basicTab);
    noLensFlare = new QCheckBox("No Lens &Flare", basicTab);
    for (QCheckBox* box : {lightSource, castsShadows, softShadows, noLensFlare})
        basicLayout->addWidget(box);
    auto* form = new QFormLayout;
    color = swatch_row(form, "&Color", nullptr, basicTab);
    intensity = new QLineEdit(basicTab);
    auto* intensityLabel = new QLabel("&Intensity", basicTab);
    intensityLabel->setBuddy(intensity);
    form->addRow(intensityLabel, intensity);
    basicLayout->addLayout(form);
    basicLayout->addStretch(1);
    stack->addWidget(basicTab);

    // Builds one radio tab: a flat group box added to the stack, with each radio watched so a
    // click marks the page modified.
    auto add_group = [this](std::initializer_list<const char*> texts) {
        auto* tab = new QGroupBox(stack);
        tab->setFlat(true);
        std::vector<QAbstractButton*> radios = radio_group(tab, texts);
        stack->addWidget(tab);
        for (QAbstractButton* radio : radios)
            watch(radio);
        return radios;
    };
    directionality = add_group({"P&oint Source", "&Parallel Rays (Y)"});
    shape = add_group({"&No Shape", "&Round (X)", "R&ectangular (X,Z)"});
    falloff = add_group({"&None", "&1/R Falloff", "&Controlled (Y)"});

    // ShowTab runs from the event queue rather than inside the tab bar's signal, so the tab switch
    // and its data exchange happen after the click has been handled.
    connect(tabs, &QTabBar::currentChanged, this, [this](int index) {
        // Shown once the click is done, as the tab control's own handler
        // would post it.
        QMetaObject::invokeMethod(
            this, [this, index] { ShowTab(index); }, Qt::QueuedConnection);
    });
    connect(color, &QPushButton::clicked, this, &CAttribPage3::OnColor);
    // Soft shadows need shadows. Clearing Casts Shadows clears Soft Shadows, and setChecked does
    // not emit clicked, so the two handlers cannot trigger each other.
    connect(castsShadows, &QCheckBox::clicked, this, [this](bool on) {
        if (!on)
            softShadows->setChecked(false);
        SetModified(true);
    });
    // Ticking Soft Shadows also ticks Casts Shadows, which keeps the same rule from the other
    // side.
    connect(softShadows, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            castsShadows->setChecked(true);
        SetModified(true);
    });
    watch(lightSource);
    watch(noLensFlare);
    watch(intensity);
}

void CAttribPage3::OnColor()
{
    // Marks the page modified only when the colour dialog returns a choice.
    if (color->ChooseColor())
        SetModified(true);
}

bool CAttribPage3::ShowTab(int index)
{
    if (index < 0 || index > 3)
        return false;
    // Before leaving a tab, its controls are saved while current_ still names it, because
    // DoDataExchange exchanges only the tab in current_. If that save fails, the old tab stays
    // current and the call returns false.
    if (current_ >= 0 && current_ != index) {
        if (!UpdateData(true))
            return false;
    }
    // The new tab becomes current before UpdateData(false), so the load fills the new tab's
    // controls; showing the same tab again just reloads it.
    current_ = index;
    stack->setCurrentIndex(index);
    UpdateData(false);
    return true;
}

void CAttribPage3::ExchangeTab(CDataExchange& dx, int tab)
{
    AttribValues& v = values();
    // Exchanges only the controls of the given tab; an index outside 0 to 3 exchanges nothing.
    switch (tab) {
    case 0:
        dx.check(lightSource, v.lightSource);
        dx.check(castsShadows, v.castsShadows);
        dx.check(softShadows, v.softShadows);
        dx.check(noLensFlare, v.noLensFlare);
        exchange_color(dx, color, v.lightColor);
        dx.text(intensity, v.intensity);
        break;
    case 1:
        dx.radio(directionality, v.directionality);
        break;
    case 2:
        dx.radio(shape, v.shape);
        break;
    case 3:
        dx.radio(falloff, v.falloff);
        break;
    default:
        break;
    }
}

void CAttribPage3::DoDataExchange(CDataExchange& dx)
{
    // current_ is -1 until the first exchange. At that point it takes the tab bar's index, clamped
    // to 0 when the bar has none, and the stack is synced to it so the visible tab and the
    // exchanged tab agree.
    if (current_ < 0) {
        // A new page window shows the tab that was current before (Basic
        // the first time).
        const int tab = std::max(tabs->currentIndex(), 0);
        current_ = tab;
        stack->setCurrentIndex(tab);
    }
    ExchangeTab(dx, current_);
}
