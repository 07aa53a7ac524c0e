// The parameters of a new forms object as the Forms Object Parameters dialog
// shows them, and the rules of that dialog as plain functions: the checks of
// OK in their order, and the labels that follow the cross-section plane.
#pragma once

#include "core/model/forms_layout.h"

#include <string>

struct FormsParams {
    int view = 0; // radio: 0 Top View (sections in the X-Y plane), 1 Right View (Y-Z)
    int type = 0; // radio: the forms type / 2
    int sealedStart = 0;
    int sealedEnd = 0;
    int points = 16; // 3 to 1000
    int slices = 8;  // 2 to 1000
    int keepSections = 0;
    int keepFormers = 0;
    int symmetry = 0; // 0 none, 1 and 2 one axis, 3 both axes
};

constexpr int FORMS_MIN_POINTS = 3;
constexpr int FORMS_MAX_POINTS = 1000;
constexpr int FORMS_MIN_SLICES = 2;
constexpr int FORMS_MAX_SLICES = 1000;

// What the old object allows to keep.
struct FormsParamsContext {
    int hasObject = 0;
    int type = 0; // forms type 0, 2, 4
    int P = 0;
    int S = 0;
    int K = 0;
    int lastKeySlice = 0;
};

// The dialog's values for an editor that holds the layout (or none): its
// values, with P 16 and S 8 for zero counts.
FormsParams forms_params_of(const FormsLayout& layout, int hasObject);
// The layout of a new object of these parameters with K key sections.
FormsLayout forms_params_layout(const FormsParams& params, int K);

// The control OK stops at.
enum FormsParamsField : int {
    FORMS_PARAMS_OK = 0,
    FORMS_PARAMS_POINTS,
    FORMS_PARAMS_SLICES,
    FORMS_PARAMS_TYPE,
};
// The checks of OK in order; the first failure's field with its message.
FormsParamsField forms_params_check(const FormsParams& params, const FormsParamsContext& old,
                                    std::string* message);

// The labels that follow the cross-section view radio: the sealed-end boxes
// ("&Top"/"&Bottom" or "&Right"/"&Left") and the symmetry radios 1 and 2
// ("&X Axis" and "&Y Axis", or "&X Axis" and "&Z Axis").
const char* forms_sealed_label(int view, int end);
const char* forms_symmetry_label(int view, int which);
