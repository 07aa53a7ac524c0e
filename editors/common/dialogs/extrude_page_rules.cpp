/*
 * Turns the sheet's two flags into its caption, its count label and the on or off state of each
 * method control.
 */
#include "editors/common/dialogs/extrude_page_rules.h"

const char* extrude_sheet_caption(int replicate)
{
    return replicate ? "Replicate Controls" : "Extrusion Controls";
}

const char* extrude_count_label(int copies)
{
    return copies ? "Number of &Copies" : "Number of &Sections";
}

ExtrudeMethodEnables extrude_method_enables(int toLength, int hasObjectList)
{
    const bool along = !toLength;
    // The fields are, in order: length label, length, path label, path, Browse, align Y and keep
    // X.
    return ExtrudeMethodEnables{
        toLength != 0, toLength != 0, along, along, along && hasObjectList != 0, along, along};
}
