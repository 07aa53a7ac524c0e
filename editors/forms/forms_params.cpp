/*
 * Converts between the dialog's parameters and a forms layout, and checks the dialog's values
 * before OK is accepted. The type is held halved in the dialog and doubled in the layout. Checks
 * run in a fixed order, the first failure naming its field and message. The labels of the
 * sealed-end boxes and of symmetry radios 1 and 2 follow the view.
 */
#include "editors/forms/forms_params.h"

#include "core/model/forms_mesh.h"

FormsParams forms_params_of(const FormsLayout& l, int hasObject)
{
    FormsParams p;
    // With no object the struct's defaults are returned.
    if (!hasObject)
        return p;
    p.view = l.sectionsXY ? 0 : 1;
    p.type = l.type / 2;
    p.sealedStart = l.sealedStart;
    p.sealedEnd = l.sealedEnd;
    // Zero counts show as 16 points and 8 slices.
    p.points = l.P ? l.P : 16;
    p.slices = l.S ? l.S : 8;
    p.symmetry = l.symmetry;
    return p;
}

FormsLayout forms_params_layout(const FormsParams& p, int K)
{
    FormsLayout l;
    l.sectionsXY = p.view == 0;
    l.type = 2 * p.type;
    l.symmetry = p.symmetry;
    l.sealedStart = p.sealedStart != 0;
    l.sealedEnd = p.sealedEnd != 0;
    return forms_layout(uint16_t(p.points), uint16_t(p.slices), forms_layout_flags(l), uint16_t(K));
}

FormsParamsField forms_params_check(const FormsParams& p, const FormsParamsContext& old,
                                    std::string* message)
{
    const std::string symmetry = "The selected symmetry type requires ";
    const std::string formers = "Can't keep existing former/spacer points - ";
    const std::string sections = "Can't keep cross section points - ";
    auto fail = [message](FormsParamsField field, const std::string& text) {
        *message = text;
        return field;
    };
    // Symmetry 3 needs a multiple of 4: for example, 18 points fail and 20 pass.
    if (p.symmetry == 3 && p.points % 4 != 0)
        return fail(FORMS_PARAMS_POINTS, symmetry + "a multiple of 4" + " cross section points");
    if ((p.symmetry == 1 || p.symmetry == 2) && p.points % 2 != 0)
        return fail(FORMS_PARAMS_POINTS, symmetry + "an even number of" + " cross section points");
    const bool keepFormers = p.keepFormers && old.hasObject;
    const bool keepSections = p.keepSections && old.hasObject;
    if (keepFormers && 2 * p.type != old.type)
        return fail(FORMS_PARAMS_TYPE, formers + "different \"forms type\"");
    if (keepFormers && p.slices != old.S)
        return fail(FORMS_PARAMS_SLICES, formers + "new slice count doesn't match");
    // Kept sections need a slice for the last key: a last key at slice 7 needs at least 8 slices.
    if (keepSections && p.slices < old.lastKeySlice + 1)
        return fail(FORMS_PARAMS_SLICES, sections + "not enough slices in new object");
    if (keepSections && p.points != old.P)
        return fail(FORMS_PARAMS_POINTS, sections + "new point count doesn't match");
    // A mesh needs one ring of points between its sealed ends.
    if (p.sealedStart && p.sealedEnd && p.slices < 3)
        return fail(FORMS_PARAMS_SLICES, "Sealing both ends needs at least 3 slices");
    // The limit check uses the layout actually built, with the old K when sections are kept.
    const FormsLayout l = forms_params_layout(p, keepSections ? old.K : 1);
    if (!forms_within_limits(uint16_t(p.points), uint16_t(p.slices), forms_layout_flags(l),
                             uint16_t(l.K)))
        return fail(FORMS_PARAMS_POINTS, "Too many points");
    // A pass leaves an empty message.
    message->clear();
    return FORMS_PARAMS_OK;
}

const char* forms_sealed_label(int view, int end)
{
    if (view == 0)
        return end ? "&Bottom" : "&Top";
    return end ? "&Left" : "&Right";
}

const char* forms_symmetry_label(int view, int which)
{
    if (which == 1)
        return "&X Axis";
    return view == 0 ? "&Y Axis" : "&Z Axis";
}
