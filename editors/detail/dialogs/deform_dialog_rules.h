// The rules of the six deformation dialogs, kept apart from the widgets so
// that tables can test them: which fields each dialog shows, the captions
// of its deformation-axis buttons for a length axis, and when the Begin
// and End edits are live.
#pragma once

#include <string>

// What one deformation dialog holds besides the shared Begin, End, Length
// Axis and Limits controls.
struct DeformDialogLayout {
    const char* caption;      // "Stretch Controls", ...
    int template_id;          // 178-183
    const char* amount_label; // "Scale &Factor", ...
    const char* axis_label;   // "&Taper Axis", ...; null: no axis choice
    bool both_axes;           // a third "B&oth" choice (taper and pinch)
    const char* smooth_label; // "&Smooth Taper", ...; null: no box
};

// The layout of a deformation kind (0 stretch ... 5 shear).
const DeformDialogLayout& deform_dialog_layout(int kind);

// The captions of the two deformation-axis buttons for a length axis: the
// other two axes in cyclic order ("In &X", "In &Y", "In &Z").
void deform_axis_captions(int length_axis, std::string* first, std::string* second);

// Begin At and End At (with their labels) are live only with "Begin/End
// &Values" chosen.
inline bool deform_begin_end_enabled(int limits)
{
    return limits == 1;
}
