/*
 * Index arithmetic behind the Forms editor's symmetries: which section and former points go with a
 * picked one, which positions lie on an axis, and after which positions Add inserts points. Every
 * function works on plain counts (P, S) and mode or symmetry numbers and touches no object.
 * forms_section_partners is built from forms_mirror_partner and forms_quarter_partner, and
 * forms_former_partners reads the view flags from forms_symmetry_flags.
 */
#include "core/model/forms_symmetry.h"

FormsSymmetryFlags forms_symmetry_flags(int mode)
{
    FormsSymmetryFlags f;
    // Both (3) and 90 Degree (4) set both view flags; only 4 sets ninety.
    f.firstView = mode == 1 || mode == 3 || mode == 4;
    f.secondView = mode == 2 || mode == 3 || mode == 4;
    f.ninety = mode == 4;
    return f;
}

int forms_mirror_partner(int j, int P)
{
    // The modulo maps j = 0 to itself, so point 0 has no mirror partner; P <= 0 gives 0 instead of
    // dividing by zero.
    return P > 0 ? (P - j) % P : 0;
}

int forms_quarter_partner(int j, int P)
{
    // With P = 8, j = 1 gives 3 and j = 6 gives 12 - 6 = 6, so 6 is its own partner.
    return j <= P / 2 ? P / 2 - j : 3 * P / 2 - j;
}

int forms_section_partners(int j, int P, int symmetry, int out[3])
{
    if (symmetry == 0 || P <= 0)
        return 0;
    int n = 0;
    const int mirror = forms_mirror_partner(j, P);
    if (mirror != j)
        out[n++] = mirror;
    if (symmetry != 3)
        return n;
    const int q = forms_quarter_partner(j, P);
    if (q != j)
        out[n++] = q;
    const int mirrorOfQ = forms_mirror_partner(q, P);
    // With P = 8 and j = 2: mirror is 6, q is 2 (skipped, it is j), and the mirror of q is 6
    // (skipped, already listed), so the count is 1.
    if (mirrorOfQ != q && mirrorOfQ != mirror)
        out[n++] = mirrorOfQ;
    return n;
}

FormsFormerPartners forms_former_partners(const FormsLayout& l, int point, int mode)
{
    FormsFormerPartners p;
    // Indices from sectionStart on are section points, not formers, and get no partners; spacers
    // get none either.
    if (l.type == 4 || l.S <= 0 || point < 0 || point >= l.sectionStart)
        return p;
    const FormsSymmetryFlags flags = forms_symmetry_flags(mode);
    const int S = l.S;
    // Formers lie line by line, so point / S is the line (0..3 for A..D) and point % S the slice.
    const int line = point / S;
    const int s = point % S;
    const bool firstView = line < 2;
    auto add = [&p](int index, bool pick) {
        if (pick)
            p.picked[p.pickedCount++] = index;
        else
            p.highlighted[p.highlightedCount++] = index;
    };
    // The other line of the view: A and B, or C and D.
    const int other = line % 2 == 0 ? point + S : point - S;
    // Even lines pair with the next line and odd lines with the previous; with S = 5, point 7
    // (line B, slice 2) pairs with point 2.
    add(other, firstView ? flags.firstView : flags.secondView);
    if (l.type == 0) {
        // The line of the same side in the other view first: A with C, B with D.
        const int base = firstView ? 2 * S : 0;
        // For point 7 with S = 5 and two former views: base is 10, same is 10 + 5 + 2 = 17 (line
        // D), opposite is 12 (line C).
        const int same = base + (line % 2) * S + s;
        const int opposite = base + (1 - line % 2) * S + s;
        add(same, flags.ninety);
        add(opposite, flags.ninety);
    }
    return p;
}

bool forms_on_symmetry_axis(int j, int P, int symmetry)
{
    if (symmetry == 0)
        return false;
    if (j == 0 || j == P / 2)
        return true;
    return symmetry == 3 && (j == P / 4 || j == P / 2 + P / 4);
}

namespace {

// Folded positions stay on the section even for counts the symmetry does not
// suit (a file may pair any count with any symmetry).
int on_section(int j, int P)
{
    return j < 0 ? 0 : j >= P ? P - 1 : j;
}

} // namespace

int forms_add_positions(int j, int P, int symmetry, int out[4])
{
    int n = 1;
    out[0] = j;
    if (symmetry == 1 || symmetry == 2) {
        // With P = 8, j = 4 folds to 3 and j = 6 to 1, giving positions 1 and 6.
        if (j == P / 2)
            j = P / 2 - 1;
        else if (j > P / 2)
            j = P - j - 1;
        out[0] = j;
        out[1] = P - j - 1;
        n = 2;
    }
    if (symmetry == 3) {
        const int quarter = P / 4, half = P / 2;
        // With P = 8, j = 5 folds to 1 (j - half), giving positions 1, 2, 5 and 6.
        if (j == quarter)
            j = quarter - 1;
        else if (j == half)
            j = 0;
        else if (j == half + quarter)
            j = quarter - 1;
        else if (j > half + quarter)
            j = P - j - 1;
        else if (j > half)
            j = j - half;
        else if (j > quarter)
            j = half - j - 1;
        out[0] = j;
        out[1] = half - j - 1;
        out[2] = half + j;
        out[3] = P - j - 1;
        n = 4;
    }
    // The clamp catches folds outside 0..P-1, such as P = 1 with symmetry 1, where j = 0 equals
    // P/2 and folds to -1.
    for (int i = 0; i < n; ++i)
        out[i] = on_section(out[i], P);
    return n;
}
