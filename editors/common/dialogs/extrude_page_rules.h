// The rules of the extrusion sheet's pages as plain functions: the sheet's
// caption, the count label, and which of the method's controls are live.
#pragma once

// "Extrusion Controls", or "Replicate Controls" for Replicate.
const char* extrude_sheet_caption(int replicate);
// "Number of &Sections", or "Number of &Copies" with the copies label.
const char* extrude_count_label(int copies);

// The most sections (or copies) the sheet takes.
constexpr int EXTRUDE_MAX_SECTIONS = 10000;

// The controls that follow the method, in this order: the "&Length" label
// and edit live with To Length; the "&Path Name" label and edit, Browse...,
// Align Y-Axis and Keep X-Axis Horizontal with Along Path, Browse only
// with an object list to browse.
struct ExtrudeMethodEnables {
    bool lengthLabel;
    bool length;
    bool pathLabel;
    bool path;
    bool browse;
    bool alignY;
    bool keepX;
};
ExtrudeMethodEnables extrude_method_enables(int toLength, int hasObjectList);
