/*
 * Builds the light and camera bar dialogs on top of CBarDialog and runs each one over a bar. Each
 * EditBar loads the frames through LoadFrames and reads its data words and the options packed in
 * the bar's type word. It then runs the dialog, and on OK writes the frames, type word and data
 * words back; on cancel the bar is untouched. Each DoDataExchange first exchanges the frames, then
 * its own fields. A saving pass that has not failed then checks the transition count against the
 * frames, and FieldControl sends a transition failure to the transition edit.
 */
#include "editors/stage/action/dialogs/light_camera_dlgs.h"

#include "core/model/bar.h"
#include "editors/stage/action/dialogs/track_bar_dlgs.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/controls/color_button.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Data words of light and camera bars.
constexpr int LIGHT_COLOUR_WORD = 0;
// The light keeps its colour in words 0 to 2, and the camera keeps distance, aperture and eye
// separation in the same words. Both keep the transition in word 3.
constexpr int CAMERA_DISTANCE_WORD = 0;
constexpr int CAMERA_APERTURE_WORD = 1;
constexpr int CAMERA_EYE_WORD = 2;
constexpr int TRANSITION_WORD = 3;

} // namespace

// After the frame rows come the colour, intensity, three radio groups, two check boxes and the
// transition count. OK and Cancel go at the bottom of the column.
CLightInfoDlg::CLightInfoDlg(QWidget* parent) : CBarDialog("Light Source Info", parent)
{
    colorButton = new CColorButton(this);
    colorButton->setObjectName("color");
    auto* colorLabel = new QLabel("Light &Color", this);
    colorLabel->setBuddy(colorButton);
    form->addRow(colorLabel, colorButton);
    intensityEdit = add_edit(form, "&Intensity", "intensity", this);
    typeButtons = add_radio_group(form, "Type", {"&Point Source", "Parallel &Rays"}, "type", this);
    shapeButtons = add_radio_group(form, "Shape", {"&No Shape", "R&ound (X)", "Rec&tangular (X,Z)"},
                                   "shape", this);
    falloffButtons = add_radio_group(
        form, "Falloff", {"No &Falloff", "&Diminishing Intensity", "Controlled Falloff (&Y)"},
        "falloff", this);
    shadowsBox = new QCheckBox("Casts S&hadows", this);
    shadowsBox->setObjectName("shadows");
    noLensFlareBox = new QCheckBox("No &Lens Flare (F/X)", this);
    noLensFlareBox->setObjectName("noLensFlare");
    form->addRow(shadowsBox);
    form->addRow(noLensFlareBox);
    transitionEdit = add_edit(form, "Transition Frame Co&unt", "transition", this);
    connect(colorButton, &CColorButton::clicked, this, &CLightInfoDlg::OnColor);
    add_ok_cancel(column);
}

void CLightInfoDlg::OnColor()
{
    colorButton->ChooseColor();
}

// A transition failure goes to the transition edit; every other field goes to the base dialog's
// controls.
QWidget* CLightInfoDlg::FieldControl(BarField field)
{
    return field == BarField::Transition ? transitionEdit : CBarDialog::FieldControl(field);
}

void CLightInfoDlg::DoDataExchange(CDataExchange& dx)
{
    ExchangeFrames(dx);
    // The colour button carries only red, green and blue. Intensity, the other part of
    // LightColour, is exchanged through its own edit.
    if (dx.save()) {
        const ColorRef c = colorButton->GetColor();
        colour.red = uint8_t(colorref_red(c));
        colour.green = uint8_t(colorref_green(c));
        colour.blue = uint8_t(colorref_blue(c));
    } else {
        colorButton->SetColor(make_colorref(colour.red, colour.green, colour.blue));
    }
    dx.text(intensityEdit, colour.intensity);
    dx.radio(typeButtons, flags.type);
    dx.radio(shapeButtons, flags.shape);
    dx.radio(falloffButtons, flags.falloff);
    dx.check(shadowsBox, shadows);
    dx.check(noLensFlareBox, noLensFlare);
    dx.text(transitionEdit, transition);
    // The transition check sees the start and end frames that ExchangeFrames saved earlier in this
    // same pass.
    if (dx.save() && !dx.failed())
        Fail(dx, check_transition_frames(start, end, transition));
}

// split_light_colour turns the three colour floats into the LightColour fields the dialog shows.
// merge_light_colour turns them back into three floats on OK.
int CLightInfoDlg::EditBar(Bar* bar, int low, int high)
{
    LoadFrames(bar, low, high);
    colour =
        split_light_colour(bar_float(bar, LIGHT_COLOUR_WORD), bar_float(bar, LIGHT_COLOUR_WORD + 1),
                           bar_float(bar, LIGHT_COLOUR_WORD + 2));
    flags = read_light_flags(bar->type);
    // The two options are kept as ints for the check boxes and folded back into flags before the
    // type word is written.
    shadows = flags.shadows;
    noLensFlare = flags.noLensFlare;
    transition = int32_t(bar_word(bar, TRANSITION_WORD));
    // shownType keeps the type read from the bar, so it can be put back if the run leaves no type
    // chosen.
    const int shownType = flags.type;
    if (DoModal() != int(IDOK))
        return int(IDCANCEL);
    // A type that no button shows stays as it was unless the user picks one.
    if (flags.type < 0)
        flags.type = shownType;
    StoreFrames(bar);
    flags.shadows = shadows;
    flags.noLensFlare = noLensFlare;
    // The new type word is built from the bar's old type word and the edited flags.
    bar->type = write_light_flags(bar->type, flags);
    float rgb[3];
    merge_light_colour(colour, &rgb[0], &rgb[1], &rgb[2]);
    for (int i = 0; i < 3; ++i)
        bar_set_float(bar, LIGHT_COLOUR_WORD + i, rgb[i]);
    bar_set_word(bar, TRANSITION_WORD, uint32_t(transition));
    return int(IDOK);
}

CCameraInfoDlg::CCameraInfoDlg(QWidget* parent) : CBarDialog("Camera Info", parent)
{
    distanceEdit = add_edit(form, "&Distance Multiplier", "distance", this);
    ySizeButtons = add_radio_group(
        form, "Y Size Is", {"&Focus Distance (DOF)", "&Screen Distance (Stereo)"}, "ySize", this);
    apertureButtons = add_radio_group(form, "Aperture Size Is",
                                      {"DOF &Width Multiplier", "&Actual Size"}, "aperture", this);
    apertureEdit = add_edit(form, "A&perture Size (DOF)", "apertureSize", this);
    eyeButtons = add_radio_group(form, "Eye Separation Is",
                                 {"Screen Widt&h Multiplier", "Actual Size at Screen Dis&tance"},
                                 "eye", this);
    eyeEdit = add_edit(form, "&Eye Separation (Stereo)", "eyeSeparation", this);
    transitionEdit = add_edit(form, "Transition F&rames", "transition", this);
    add_ok_cancel(column);
}

QWidget* CCameraInfoDlg::FieldControl(BarField field)
{
    return field == BarField::Transition ? transitionEdit : CBarDialog::FieldControl(field);
}

// The camera's three radio groups and their values are exchanged between the frames and the
// transition check.
void CCameraInfoDlg::DoDataExchange(CDataExchange& dx)
{
    ExchangeFrames(dx);
    dx.text(distanceEdit, distance);
    dx.radio(ySizeButtons, flags.ySize);
    dx.radio(apertureButtons, flags.aperture);
    dx.text(apertureEdit, aperture);
    dx.radio(eyeButtons, flags.eyeSeparation);
    dx.text(eyeEdit, eyeSeparation);
    dx.text(transitionEdit, transition);
    if (dx.save() && !dx.failed())
        Fail(dx, check_transition_frames(start, end, transition));
}

// The order matches the light dialog. On OK the frames are stored first, then the type word, the
// three floats and the transition.
int CCameraInfoDlg::EditBar(Bar* bar, int low, int high)
{
    LoadFrames(bar, low, high);
    distance = bar_float(bar, CAMERA_DISTANCE_WORD);
    aperture = bar_float(bar, CAMERA_APERTURE_WORD);
    eyeSeparation = bar_float(bar, CAMERA_EYE_WORD);
    flags = read_camera_flags(bar->type);
    transition = int32_t(bar_word(bar, TRANSITION_WORD));
    if (DoModal() != int(IDOK))
        return int(IDCANCEL);
    StoreFrames(bar);
    bar->type = write_camera_flags(bar->type, flags);
    bar_set_float(bar, CAMERA_DISTANCE_WORD, distance);
    bar_set_float(bar, CAMERA_APERTURE_WORD, aperture);
    bar_set_float(bar, CAMERA_EYE_WORD, eyeSeparation);
    bar_set_word(bar, TRANSITION_WORD, uint32_t(transition));
    return int(IDOK);
}
