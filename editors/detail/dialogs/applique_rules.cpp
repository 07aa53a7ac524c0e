/*
 * Converts an applique brush's flag word into the dialog's control values and back. It also
 * decides what leaving the dialog does when the wrap method has changed. applique_flags_with
 * replaces only the control bits, so the auto-axes bit survives a round trip through
 * applique_controls_of.
 */
#include "editors/detail/dialogs/applique_rules.h"

#include "core/kernel/message_sink.h"
#include "geometry/mesh/applique.h"

AppliqueBrush applique_default_brush()
{
    AppliqueBrush brush;
    brush.axes.frame.origin = Vector{0, 0, 0};
    brush.axes.frame.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    brush.axes.size = Vector{32, 32, 32};
    return brush;
}

AppliqueControls applique_controls_of(uint16_t flags)
{
    AppliqueControls c;
    c.wrap = flags & APPLIQUE_WRAP_BITS;
    c.repeat = (flags & APPLIQUE_REPEAT) != 0;
    c.mirror = (flags & APPLIQUE_MIRROR) != 0;
    c.inverse = (flags & APPLIQUE_INVERSE) != 0;
    return c;
}

uint16_t applique_flags_with(uint16_t flags, const AppliqueControls& c)
{
    // Example: flags 0x8013 with wrap 1 and Repeat on. 0x8013 & ~0x003b leaves 0x8000, then wrap
    // and Repeat give 0x8009.
    uint16_t out = uint16_t(flags & ~APPLIQUE_CONTROL_BITS);
    out |= uint16_t(c.wrap & APPLIQUE_WRAP_BITS);
    if (c.repeat)
        out |= APPLIQUE_REPEAT;
    if (c.mirror)
        out |= APPLIQUE_MIRROR;
    if (c.inverse)
        out |= APPLIQUE_INVERSE;
    return out;
}

bool applique_asks_refit(int confirmedWrap, int wrap, uint16_t flags)
{
    return wrap != confirmedWrap && !(flags & APPLIQUE_AUTO_AXES);
}

AppliqueWrapOutcome applique_wrap_outcome(int confirmedWrap, int wrap, uint16_t flags, int answer)
{
    AppliqueWrapOutcome out;
    out.flags = flags;
    if (wrap == confirmedWrap)
        return out;
    // When the axes already follow the wrap method, nothing was asked and the answer is ignored. A
    // No or ANSWER_NONE leaves the flags as they were, so refit stays false.
    if (applique_asks_refit(confirmedWrap, wrap, flags)) {
        if (answer == ANSWER_CANCEL) {
            out.fail = true;
            return out;
        }
        if (answer == ANSWER_YES)
            out.flags |= APPLIQUE_AUTO_AXES;
    }
    out.refit = (out.flags & APPLIQUE_AUTO_AXES) != 0;
    return out;
}

AppliqueEnables applique_enables(int wrap, bool hasFileName)
{
    AppliqueEnables e;
    e.repeatMirror = (wrap & APPLIQUE_WRAP_BITS) != APPLIQUE_SPHERE_Z;
    e.viewBrush = hasFileName;
    return e;
}
