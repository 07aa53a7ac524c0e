/*
 * Makes the branch textures' pages, each with nothrow new, and hands each one to the holder.
 * adopt's result decides whether building goes on, and the first false stops it. The Animate page
 * exists only when the set has an animate layout; the sheet order then places it between Size and
 * Noise.
 */
#include "modules/textures/branches/branch_pages.h"

#include "modules/textures/branches/branch_pattern.h"
#include "modules/textures/framework/stock_pages.h"

#include <new>

bool build_branch_pages(CTexturePageHolder& holder, const BranchPageSet& set)
{
    CAnimPage* animate = nullptr;
    if (set.animate) {
        animate = new (std::nothrow) CAnimPage(holder, *set.animate);
        if (!holder.adopt(animate))
            return false;
    }
    auto* color = new (std::nothrow) CColorPage(holder, set.color);
    if (!holder.adopt(color))
        return false;
    auto* info = new (std::nothrow) CInfoPage(holder, set.info_text);
    if (!holder.adopt(info))
        return false;
    auto* noise = new (std::nothrow) CNoisePage(holder, noise_page_layout(BRANCH_NOISE));
    if (!holder.adopt(noise))
        return false;
    auto* size = new (std::nothrow) CSizePage(holder, set.size);
    if (!holder.adopt(size))
        return false;
    if (animate)
        holder.set_sheet_order({color, size, animate, noise, info});
    else
        holder.set_sheet_order({color, size, noise, info});
    return true;
}
