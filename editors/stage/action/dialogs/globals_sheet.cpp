/*
 * Builds the four pages of the Globals Info sheet and moves a globals bar's values through them.
 * EditBar copies the bar's frames, words, colours and names into the pages' public fields, runs
 * the sheet, and on OK writes the fields back to the bar. While the sheet runs, each page's
 * DoDataExchange moves its fields to and from its controls. Page 0 and page 3 reach each other
 * through the sheet: page 0's saved frames bound page 3's ease check, and a successful save of
 * page 0 may shorten page 3's eases. Each colour is kept on the bar as three consecutive float
 * words of red, green and blue.
 */
#include "editors/stage/action/dialogs/globals_sheet.h"

#include "animation/bar_lookup.h"
#include "animation/frame_globals.h"
#include "core/kernel/message_sink.h"
#include "core/model/bar.h"
#include "editors/common/editor_host.h"
#include "editors/stage/action/dialogs/bar_dialog.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/controls/color_button.h"
#include "platform/video/avi_reader.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

// The General page's swatches in their order, with the bar's colour words.
constexpr int kGeneralColourWords[4] = {GLOBALS_HORIZON, GLOBALS_ZENITH, GLOBALS_NADIR,
                                        GLOBALS_AMBIENT};

// Adds a colour button with a buddy label as a row of form. Clicking the button runs the button's
// own colour chooser, so no page needs a handler for it.
CColorButton* add_swatch(QFormLayout* form, const char* label, const char* name, QWidget* parent)
{
    auto* swatch = new CColorButton(parent);
    swatch->setObjectName(name);
    auto* caption = new QLabel(label, parent);
    caption->setBuddy(swatch);
    form->addRow(caption, swatch);
    QObject::connect(swatch, &CColorButton::clicked, swatch, [swatch] { swatch->ChooseColor(); });
    return swatch;
}

// On a saving pass the button's colour goes into colour; otherwise colour is shown on the button.
// Nothing is checked here, so a swatch never fails a pass.
void exchange_swatch(CDataExchange& dx, CColorButton* swatch, ColorRef& colour)
{
    if (dx.save())
        colour = swatch->GetColor();
    else
        swatch->SetColor(colour);
}

// Reads the floats at word, word + 1 and word + 2 as red, green and blue. Each one goes through
// globals_colour_byte before the three are packed into one ColorRef.
ColorRef colour_of(const Bar* bar, int word)
{
    return make_colorref(globals_colour_byte(bar_float(bar, word)),
                         globals_colour_byte(bar_float(bar, word + 1)),
                         globals_colour_byte(bar_float(bar, word + 2)));
}

// Uses the same three-word layout as colour_of, with each channel stored as a float. For example,
// a red of 255 is written as 255.0 into word.
void set_colour(Bar* bar, int word, ColorRef colour)
{
    bar_set_float(bar, word, float(colorref_red(colour)));
    bar_set_float(bar, word + 1, float(colorref_green(colour)));
    bar_set_float(bar, word + 2, float(colorref_blue(colour)));
}

// Compares the last four characters with ".avi" without regard to case, so "clip.AVI" matches. A
// name shorter than four characters never matches.
bool ends_with_avi(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    // Passing each char as unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return tail == ".avi";
}

} // namespace

// The rows are the two frames, then the transition, then the four swatches. The swatches follow
// the order of kGeneralColourWords, which colours[] and EditBar use as well.
CActionGlblPage0::CActionGlblPage0(CActionGlblSheet* sheet)
    : CPropertyPage("General"), sheet_(sheet)
{
    auto* form = new QFormLayout(this);
    startEdit = add_edit(form, "&Start Frame", "start", this);
    endEdit = add_edit(form, "&End Frame", "end", this);
    transitionEdit = add_edit(form, "&Transition Frames", "transition", this);
    swatches[0] = add_swatch(form, "&Horizon Color", "horizon", this);
    swatches[1] = add_swatch(form, "(+) &Zenith Color", "zenith", this);
    swatches[2] = add_swatch(form, "(-) Z&enith Color", "nadir", this);
    swatches[3] = add_swatch(form, "&Ambient Light Color", "ambient", this);
}

// The frames, transition and colours are exchanged on every pass. Only a saving pass that has not
// failed goes on to the combined check and the star ease reduction.
void CActionGlblPage0::DoDataExchange(CDataExchange& dx)
{
    dx.text(startEdit, start);
    // Each frame must lie within lowest..highest, the bounds EditBar was given. For example, with
    // lowest 10 and highest 50, a start of 60 fails here.
    dx.range(startEdit, long(start), long(lowest), long(highest));
    dx.text(endEdit, end);
    dx.range(endEdit, long(end), long(lowest), long(highest));
    dx.text(transitionEdit, transition);
    for (int i = 0; i < 4; ++i)
        exchange_swatch(dx, swatches[i], colours[i]);
    // Loading passes stop here, and so do passes a range check has already failed. The combined
    // check therefore only sees values that passed their own checks.
    if (!dx.save() || dx.failed())
        return;
    // The check returns the failing field and its message, and the field picks the control that
    // gets the failure. Any field other than Transition or End falls back to the start edit.
    const BarCheck check = check_globals_general(start, end, lowest, highest, transition);
    if (!check.ok()) {
        dx.fail(check.field == BarField::Transition ? transitionEdit
                : check.field == BarField::End      ? endEdit
                                                    : startEdit,
                check.message);
        return;
    }
    // Page 3's eases are clipped to the new frames directly in page 3's fields. reduce_star_eases
    // returns whether it changed either one.
    CActionGlblPage3& stars = sheet_->page3;
    if (reduce_star_eases(start, end, &stars.stars.easeIn, &stars.stars.easeOut)) {
        // Page 3's edits are rewritten only once that page is initialized; before that, only its
        // fields carry the reduced values.
        if (stars.initialized()) {
            stars.easeInEdit->setText(QString::number(stars.stars.easeIn));
            stars.easeOutEdit->setText(QString::number(stars.stars.easeOut));
        }
        // The note is reported once for each saving pass that changed an ease.
        report_message(kStarEaseNote);
    }
    for (CColorButton* swatch : swatches)
        swatch->update();
}

CActionGlblPage1::CActionGlblPage1() : CPropertyPage("Fog")
{
    auto* form = new QFormLayout(this);
    fogSwatch = add_swatch(form, "&Fog Color", "fog", this);
    bottomEdit = add_edit(form, "F&og Bottom (Z)", "fogBottom", this);
    topEdit = add_edit(form, "Fog To&p (Z)", "fogTop", this);
    lengthEdit = add_edit(form, "Fog &Length", "fogLength", this);
}

// No range check is applied to the fog values on this page.
void CActionGlblPage1::DoDataExchange(CDataExchange& dx)
{
    exchange_swatch(dx, fogSwatch, fogColour);
    dx.text(bottomEdit, fogBottom);
    dx.text(topEdit, fogTop);
    dx.text(lengthEdit, fogLength);
}

// Each picture gets a name edit with a Browse button on one row and a sequence edit on the next.
// The lambda builds both rows, so the two pictures differ only in their labels and object names.
CActionGlblPage2::CActionGlblPage2() : CPropertyPage("Images")
{
    auto* form = new QFormLayout(this);
    auto add_picture = [&](const char* label, const char* browse, const char* name,
                           const char* sequenceLabel, QLineEdit** edit, QLineEdit** sequence) {
        *edit = new QLineEdit(this);
        (*edit)->setObjectName(name);
        auto* button = new QPushButton(browse, this);
        button->setObjectName(QString(name) + "Browse");
        auto* row = new QHBoxLayout;
        row->addWidget(*edit);
        row->addWidget(button);
        auto* caption = new QLabel(label, this);
        caption->setBuddy(*edit);
        form->addRow(caption, row);
        *sequence = add_edit(form, sequenceLabel, (std::string(name) + "Sequence").c_str(), this);
        // Copies of the two edit pointers are captured, so each button's handler stays bound to
        // its own pair of edits.
        QLineEdit* nameEdit = *edit;
        QLineEdit* sequenceEdit = *sequence;
        connect(button, &QPushButton::clicked, this,
                [this, nameEdit, sequenceEdit] { OnBrowse(nameEdit, sequenceEdit); });
    };
    add_picture("&Global Brush", "&Browse", "brush", "&Max Seq.", &brushEdit, &brushSequenceEdit);
    add_picture("&Backdrop Picture", "B&rowse", "backdrop", "M&ax Seq.", &backdropEdit,
                &backdropSequenceEdit);
}

// The chooser starts from the name currently in the edit. browseImage is used when it is set,
// otherwise the host's image file dialog; with neither, nothing happens.
void CActionGlblPage2::OnBrowse(QLineEdit* name, QLineEdit* sequence)
{
    std::string path = name->text().toStdString();
    const bool chosen = browseImage ? browseImage(path) : host && host->BrowseImageFile(path);
    if (!chosen)
        return;
    name->setText(QString::fromStdString(path));
    // For an .avi file, the file's frame count fills the sequence edit. A count of zero or less
    // leaves the sequence edit as it was.
    if (ends_with_avi(path)) {
        if (const long frames = avi_frame_count(path.c_str()); frames > 0)
            sequence->setText(QString::number(frames));
    }
}

// Names are limited to BAR_PATH_LENGTH characters, and sequence counts to 0..MAX_SEQUENCE_LENGTH.
// EditBar stores the brush name as the bar's attached string and the backdrop name in a fixed slot
// of the bar's data.
void CActionGlblPage2::DoDataExchange(CDataExchange& dx)
{
    dx.text(brushEdit, brushName);
    dx.max_chars(brushEdit, brushName, BAR_PATH_LENGTH);
    dx.text(brushSequenceEdit, brushSequence);
    dx.range(brushSequenceEdit, long(brushSequence), 0L, long(MAX_SEQUENCE_LENGTH));
    dx.text(backdropEdit, backdropName);
    dx.max_chars(backdropEdit, backdropName, BAR_PATH_LENGTH);
    dx.text(backdropSequenceEdit, backdropSequence);
    dx.range(backdropSequenceEdit, long(backdropSequence), 0L, long(MAX_SEQUENCE_LENGTH));
}

// The page has two groups: the static star settings, and the motion settings, which include the
// ease frames page 0 may shorten.
CActionGlblPage3::CActionGlblPage3(CActionGlblSheet* sheet) : CPropertyPage("Stars"), sheet_(sheet)
{
    auto* column = new QVBoxLayout(this);
    auto* still = new QGroupBox("Static Controls", this);
    auto* stillForm = new QFormLayout(still);
    densityEdit = add_edit(stillForm, "&Density", "density", still);
    sizeEdit = add_edit(stillForm, "Max. &Size (pixels)", "maxSize", still);
    saturationEdit = add_edit(stillForm, "&Color Saturation", "saturation", still);
    auto* motion = new QGroupBox("Motion Controls", this);
    auto* motionForm = new QFormLayout(motion);
    speedEdit = add_edit(motionForm, "&Speed", "speed", motion);
    easeInEdit = add_edit(motionForm, "Ease &in (frames)", "easeIn", motion);
    easeOutEdit = add_edit(motionForm, "Ease &out (frames)", "easeOut", motion);
    column->addWidget(still);
    column->addWidget(motion);
}

// As on page 0, the check runs only on a saving pass that has not failed. It uses page 0's start
// and end fields, so the frames last saved there bound the eases.
void CActionGlblPage3::DoDataExchange(CDataExchange& dx)
{
    dx.text(densityEdit, stars.density);
    dx.text(sizeEdit, stars.maxSize);
    dx.text(saturationEdit, stars.saturation);
    dx.text(speedEdit, stars.speed);
    dx.text(easeInEdit, stars.easeIn);
    dx.text(easeOutEdit, stars.easeOut);
    if (!dx.save() || dx.failed())
        return;
    const StarCheck check = check_globals_stars(stars, sheet_->page0.start, sheet_->page0.end);
    // controls is indexed by int(check.field), so its order must match the field values that
    // check_globals_stars returns. Entry 0 gives no control.
    QLineEdit* const controls[] = {nullptr,  easeInEdit,     easeOutEdit, densityEdit,
                                   sizeEdit, saturationEdit, speedEdit};
    if (!check.ok())
        dx.fail(controls[int(check.field)], check.message);
}

// page0 and page3 receive the sheet so they can reach each other. The pages are added in tab
// order: General, Fog, Images, Stars.
CActionGlblSheet::CActionGlblSheet(QWidget* parent)
    : CPropertySheet("Globals Info", parent), page0(this), page3(this)
{
    AddPage(&page0);
    AddPage(&page1);
    AddPage(&page2);
    AddPage(&page3);
}

CActionGlblSheet::~CActionGlblSheet()
{
    // The pages are members: they leave the sheet before it goes.
    RemovePage(&page3);
    RemovePage(&page2);
    RemovePage(&page1);
    RemovePage(&page0);
}

// lowest and highest bound the frames page 0 accepts. Every page is filled before DoModal, and on
// cancel the bar is not changed.
int CActionGlblSheet::EditBar(Bar* bar, int lowest, int highest)
{
    page0.start = bar->start;
    page0.end = bar->end;
    page0.lowest = lowest;
    page0.highest = highest;
    // Word values are read as unsigned words, kept as signed ints in the pages, and cast back to
    // unsigned on write.
    page0.transition = int32_t(bar_word(bar, GLOBALS_TRANSITION));
    for (int i = 0; i < 4; ++i)
        page0.colours[i] = colour_of(bar, kGeneralColourWords[i]);
    page1.fogBottom = bar_float(bar, GLOBALS_FOG_BOTTOM);
    page1.fogTop = bar_float(bar, GLOBALS_FOG_TOP);
    page1.fogLength = bar_float(bar, GLOBALS_FOG_LENGTH);
    page1.fogColour = colour_of(bar, GLOBALS_FOG_COLOR);
    page2.brushName = bar_name_text(bar);
    page2.brushSequence = int32_t(bar_word(bar, GLOBALS_BRUSH_SEQUENCE));
    // The backdrop name lives inside the bar's data at GLOBALS_BACKDROP_OFFSET, in a slot of
    // GLOBALS_BACKDROP_SIZE bytes. read_bar_name copies it into a local buffer of the same size.
    char backdrop[GLOBALS_BACKDROP_SIZE];
    read_bar_name(backdrop, GLOBALS_BACKDROP_SIZE, bar, GLOBALS_BACKDROP_OFFSET,
                  GLOBALS_BACKDROP_SIZE);
    page2.backdropName = backdrop;
    page2.backdropSequence = int32_t(bar_word(bar, GLOBALS_BACKDROP_SEQUENCE));
    page3.stars.density = bar_float(bar, GLOBALS_STAR_DENSITY);
    page3.stars.saturation = bar_float(bar, GLOBALS_STAR_SATURATION);
    page3.stars.maxSize = bar_float(bar, GLOBALS_STAR_SIZE);
    page3.stars.speed = bar_float(bar, GLOBALS_STAR_SPEED);
    page3.stars.easeIn = int32_t(bar_word(bar, GLOBALS_EASE_IN));
    page3.stars.easeOut = int32_t(bar_word(bar, GLOBALS_EASE_OUT));
    if (DoModal() != int(IDOK))
        return int(IDCANCEL);
    // The brush name is replaced before any other field is written, so a failed copy returns
    // EDIT_BAR_NO_MEMORY with the bar left as it was.
    if (!replace_bar_name(bar, page2.brushName))
        return EDIT_BAR_NO_MEMORY;
    // The frames are narrowed to 16 bits. Page 0's range check has already kept them within
    // lowest..highest.
    bar->start = uint16_t(page0.start);
    bar->end = uint16_t(page0.end);
    write_bar_name(bar, GLOBALS_BACKDROP_OFFSET, GLOBALS_BACKDROP_SIZE, page2.backdropName);
    bar_set_float(bar, GLOBALS_STAR_DENSITY, page3.stars.density);
    bar_set_float(bar, GLOBALS_STAR_SATURATION, page3.stars.saturation);
    bar_set_float(bar, GLOBALS_STAR_SIZE, page3.stars.maxSize);
    bar_set_float(bar, GLOBALS_STAR_SPEED, page3.stars.speed);
    bar_set_word(bar, GLOBALS_EASE_IN, uint32_t(page3.stars.easeIn));
    bar_set_word(bar, GLOBALS_EASE_OUT, uint32_t(page3.stars.easeOut));
    bar_set_float(bar, GLOBALS_FOG_BOTTOM, page1.fogBottom);
    bar_set_float(bar, GLOBALS_FOG_TOP, page1.fogTop);
    bar_set_float(bar, GLOBALS_FOG_LENGTH, page1.fogLength);
    bar_set_word(bar, GLOBALS_BRUSH_SEQUENCE, uint32_t(page2.brushSequence));
    bar_set_word(bar, GLOBALS_BACKDROP_SEQUENCE, uint32_t(page2.backdropSequence));
    bar_set_word(bar, GLOBALS_TRANSITION, uint32_t(page0.transition));
    for (int i = 0; i < 4; ++i)
        set_colour(bar, kGeneralColourWords[i], page0.colours[i]);
    set_colour(bar, GLOBALS_FOG_COLOR, page1.fogColour);
    return int(IDOK);
}
