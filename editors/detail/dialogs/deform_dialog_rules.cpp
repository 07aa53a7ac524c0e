/*
 * Maps a deformation kind to its dialog layout and a length axis to the captions of the two
 * remaining axes.
 */
#include "editors/detail/dialogs/deform_dialog_rules.h"

#include "geometry/mesh/deform.h"

namespace {

const DeformDialogLayout kLayouts[] = {
    {"Stretch Controls", 179, "Scale &Factor", nullptr, false, nullptr},
    {"Twist Controls", 180, "Twist &Angle", nullptr, false, nullptr},
    {"Taper Controls", 178, "Scale &Factor", "&Taper Axis", true, "&Smooth Taper"},
    {"Pinch Controls", 181, "Scale &Factor", "&Pinch Axis", true, "&Smooth Pinch"},
    {"Bend Controls", 182, "Bend &Distance", "Be&nd Axis", false, "&Smooth Bend"},
    {"Shear Controls", 183, "Shear &Distance", "S&hear Axis", false, "&Smooth Shear"},
};

const char* const kAxisCaptions[3] = {"In &X", "In &Y", "In &Z"};

} // namespace

const DeformDialogLayout& deform_dialog_layout(int kind)
{
    // A kind outside stretch to shear falls back to the stretch layout rather than reading past
    // the table.
    if (kind < DEFORM_STRETCH || kind > DEFORM_SHEAR)
        kind = DEFORM_STRETCH;
    return kLayouts[kind];
}

void deform_axis_captions(int length_axis, std::string* first, std::string* second)
{
    int a, b;
    // a and b index kAxisCaptions, so they must lie in 0..2.
    deform_other_axes(length_axis, &a, &b);
    *first = kAxisCaptions[a];
    *second = kAxisCaptions[b];
}
