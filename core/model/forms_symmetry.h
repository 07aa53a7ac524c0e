// The symmetries of the Forms editor. A cross section may be symmetric about
// its vertical axis (symmetry 1: point j mirrors point P - j in u), its
// horizontal axis (2: the same pairs mirror v, the default section being
// turned a quarter) or both (3: also j and P/2 - j mirror v). Former lines
// may mirror each other across the slicing axis in the first, the second or
// both former views, and with the 90 Degree mode the lines of one view also
// repeat those of the other.
#pragma once

#include "core/model/forms_layout.h"

// The flags of a symmetry mode: 0 Off, 1 Front View, 2 Right View, 3 Both,
// 4 90 Degree.
struct FormsSymmetryFlags {
    int firstView = 0;
    int secondView = 0;
    int ninety = 0;
};
FormsSymmetryFlags forms_symmetry_flags(int mode);

// The partners of section point j (0 <= j < P) in the order they are picked:
// the mirror partner (P - j) mod P unless it is j; with symmetry 3 also
// q = P/2 - j (3P/2 - j beyond P/2) unless it is j, and the mirror of q
// unless it is q or the mirror partner. The count.
int forms_section_partners(int j, int P, int symmetry, int out[3]);
// The mirror partner and q of section point j.
int forms_mirror_partner(int j, int P);
int forms_quarter_partner(int j, int P);

// The partners of a former point under a symmetry mode: the other line's
// point of the same slice in the same view, and (two former views only) the
// two points of that slice in the other view, the line of the same side
// first. Each is picked when the mode mirrors its view (the other view's
// with the 90 Degree mode) and only highlighted otherwise. A spacer point
// has none.
struct FormsFormerPartners {
    int picked[3];
    int pickedCount = 0;
    int highlighted[3];
    int highlightedCount = 0;
};
FormsFormerPartners forms_former_partners(const FormsLayout& layout, int point, int mode);

// Whether section position j lies on a symmetry axis: 0 and P/2 under any
// symmetry, also P/4 and 3P/4 under symmetry 3.
bool forms_on_symmetry_axis(int j, int P, int symmetry);

// The section positions after which Add inserts a point for a click on
// position j: j alone without symmetry; j folded into the first half and its
// mirror with symmetry 1 or 2; j folded into the first quarter and its three
// images with symmetry 3. The count (1, 2 or 4), positions ascending.
int forms_add_positions(int j, int P, int symmetry, int out[4]);
