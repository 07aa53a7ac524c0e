// The pages of the branch textures: their own Color and Size pages, the
// stock Noise page on slots 11..14, the Info page and, for embers, the
// Animate page. Built in the order Animate, Color, Info, Noise, Size and
// shown as Color, Size, Animate, Noise, Info.
#pragma once

#include "modules/textures/framework/texture_field_page.h"

#include <optional>

struct BranchPageSet {
    TexturePageLayout color, size;
    std::optional<TexturePageLayout> animate; // embers only
    const char* info_text;
};

// False when a page could not be made.
bool build_branch_pages(CTexturePageHolder& holder, const BranchPageSet& set);
