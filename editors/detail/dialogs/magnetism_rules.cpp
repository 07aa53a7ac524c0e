/*
 * Checks magnetism settings without any window, in a fixed order, so only the first broken rule is
 * reported.
 */
#include "editors/detail/dialogs/magnetism_rules.h"

#include "editors/detail/detail_editor.h"

const char* magnetism_refusal(const MagnetismSettings& s)
{
    // Written so that NaN fails every check.
    if (!(s.radius > 0.0f))
        return "The radius of influence must be greater than 0.";
    // A minimum equal to the radius is accepted; for example, radius 4 with minimum 4 passes.
    if (!(s.minimumRadius >= 0.0f && s.minimumRadius <= s.radius))
        return "The minimum must lie between 0 and the radius of influence.";
    if (!(s.percentAtRadius >= 0.0f && s.percentAtRadius <= 100.0f))
        return "Enter a percent from 0 to 100.";
    return nullptr;
}
