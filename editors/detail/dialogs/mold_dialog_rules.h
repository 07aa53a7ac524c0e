// The rules of the mold dialogs: the captions and labels that Extrude,
// Replicate, Spin and Sweep give the shared sheet and dialog, and which
// fields of the extrusion sheet's "General" page are live for its method.
#pragma once

// "Extrusion Controls" or "Replicate Controls".
const char* extrude_sheet_caption(int replicate);
// "Number of &Sections" or, for Replicate, "Number of &Copies".
const char* extrude_count_label(int replicate);
// "Spin Controls" / "Spin &Angle", or "Sweep Controls" / "Sweep &Angle".
const char* spin_dialog_caption(int sweep);
const char* spin_angle_label(int sweep);

// The most sections either dialog takes.
constexpr int MOLD_MAX_SECTIONS = 10000;

// The General page: Length with To Length; the path name and its two
// alignment boxes with Along Path; Keep X-Axis Horizontal only while the Y
// axis is aligned.
struct ExtrudeGeneralEnables {
    bool length;
    bool path;
    bool align_y;
    bool keep_x;
};
ExtrudeGeneralEnables extrude_general_enables(int method, int align_y);
