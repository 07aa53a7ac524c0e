// The layout of a forms object as the Forms editor edits it. The editor keeps
// an edit object whose points are exactly the block's point array: the
// former (or spacer) lines of the first former view, the lines of the second
// former view for the type with two, then the key sections. Its edges are the
// former lines, a closed loop per key section and, hidden until a former
// point is picked, the connectors that join the formers of each slice. Each
// part is seen in one view only; the key sections other than the current one
// in none.
#pragma once

#include "core/model/object.h"

#include <cstdint>

struct FormsLayout {
    int P = 0;          // points per cross section
    int S = 0;          // slices
    int K = 0;          // key sections
    int sectionsXY = 0; // 1: sections in the X-Y plane (Top view); 0: Y-Z plane (Right view)
    int type = 0;       // 0 two former views, 2 one former view, 4 one spacer view
    int symmetry = 0;   // section symmetry: 0 none, 1 mirror u, 2 mirror v, 3 both
    int sealedStart = 0;
    int sealedEnd = 0;
    int formers = 4;          // m: former points per slice (4, 2 or 1)
    int viewPoints = 0;       // points of one former view: 2S, or S for a spacer
    int secondView = -1;      // first point of the second former view, or -1
    int sectionStart = 0;     // first point of key section 0 (m x S)
    int points = 0;           // points of the edit object
    int viewEdges = 0;        // edges of one former view
    int sectionEdgeStart = 0; // first edge of key section 0's loop
    int connectorStart = 0;   // first connector edge
    int connectors = 0;       // S for one former view, 4S for two, none for a spacer
    int edges = 0;            // edges of the edit object
    uint8_t firstMask = 2;    // Front view
    uint8_t secondMask = 4;   // Right, or Top while the sections lie in the Right view
    uint8_t sectionMask = 8;  // Top, or Right while the sections lie in the Y-Z plane
    uint16_t objectViews = 0; // the edit object's view mask
};

// Decodes the block's counts and flags into the layout. Counts are taken as
// they are; forms_within_limits tells whether they fit.
FormsLayout forms_layout(uint16_t P, uint16_t S, uint16_t flags, uint16_t K);

// The flags word of a layout's fields.
uint16_t forms_layout_flags(const FormsLayout& layout);

// Whether every count of the forms mesh and of the edit object stays within
// the 32767 an object may hold (the edit object's edges are the most: every
// former line, every key loop and every connector).
bool forms_within_limits(uint16_t P, uint16_t S, uint16_t flags, uint16_t K);

// Key slices must rise strictly and stay below the slice count.
bool forms_key_slices_valid(const uint16_t* keys, int K, int S);

// The index of the key whose slice this is, or -1.
int forms_key_of_slice(const uint16_t* keys, int K, int slice);

// The groups a point of the edit object belongs to; points picked together
// all lie in one group.
enum FormsPointGroup : int {
    FORMS_GROUP_NONE = 0, // a hidden key section, or no point at all
    FORMS_GROUP_SECTION,  // the current key section
    FORMS_GROUP_FIRST_VIEW,
    FORMS_GROUP_SECOND_VIEW,
};
int forms_point_group(const FormsLayout& layout, int currentKey, int point);

// Section coordinates of a point: u = x and v = y for sections in the X-Y
// plane, u = -z and v = y for the Y-Z plane; the depth is z or x.
inline double forms_section_u(const Vector& p, int sectionsXY)
{
    return sectionsXY ? double(p.x) : -double(p.z);
}
// Writes u and v, leaving the depth.
inline void forms_set_section_uv(Vector* p, double u, double v, int sectionsXY)
{
    if (sectionsXY)
        p->x = float(u);
    else
        p->z = float(-u);
    p->y = float(v);
}
inline void forms_set_depth(Vector* p, double w, int sectionsXY)
{
    (sectionsXY ? p->z : p->x) = float(w);
}

// First point of key section k.
inline int forms_section_point(const FormsLayout& layout, int k)
{
    return layout.sectionStart + k * layout.P;
}

// The slice of a former point (the point must lie below m x S).
inline int forms_slice_of_former(const FormsLayout& layout, int point)
{
    return layout.S > 0 ? point % layout.S : 0;
}

// The edges of the edit object, in layout order.
void forms_edit_edges(const FormsLayout& layout, Edge* edges);

// The view marks of the edit object's points and edges: each part its view,
// the key sections other than the current one and the connectors none.
void forms_edit_marks(const FormsLayout& layout, int currentKey, uint8_t* pointMarks,
                      uint8_t* edgeMarks);

// The connectors that show while a former point of a slice is picked: one of
// the first view's mask for one former view, the two that meet the point with
// both views' masks for two. The count (0 for a spacer or a section point);
// the edges and their mask are written out.
int forms_point_connectors(const FormsLayout& layout, int point, int edges[2], uint8_t* mask);
