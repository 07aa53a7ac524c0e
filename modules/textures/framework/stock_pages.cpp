/*
 * Holds the field tables of the stock pages. Each field names its slot, its label, three
 * identifiers and an integer range, and its value is the base plus the position times the step.
 * stock_page_set bundles the Color, Size, Controls and Noise tables. build_stock_pages makes five
 * pages from the set, hands each to the holder as it is made, then orders the sheet. A module can
 * swap tables in the set before building.
 */
#include "modules/textures/framework/stock_pages.h"

#include <new>

namespace {

// Field ranges in integer positions.
constexpr int kSizeTop = 16384;  // by 1
// 40 positions by 0.5 give 0 to 20.
constexpr int kNoiseTop = 40;    // by 0.5
constexpr int kClipTop = 173;    // by 0.01: the largest distance from a cell centre
// Position 100 is 0, the middle of -1..1.
constexpr int kBumpTop = 200;    // by 0.01 from -1
// 100 positions by 0.01 give 0 to 1.
constexpr int kPercentTop = 100; // by 0.01

} // namespace

TexturePageLayout size_page_layout()
{
    return {"Size",
            {},
            {
                {0, "&X Size", 1730, 1734, 1732, 0, kSizeTop, 1.0, 0.0},
                {1, "&Y Size", 1733, 1731, 1735, 0, kSizeTop, 1.0, 0.0},
                {2, "&Z Size", 1736, 1737, 1738, 0, kSizeTop, 1.0, 0.0},
            }};
}

TexturePageLayout noise_page_layout(int first_slot)
{
    return {"Noise",
            {},
            {
                {first_slot, "Magnitude &1", 1004, 1005, 0, 0, kNoiseTop, 0.5, 0.0},
                {first_slot + 1, "&Velocity 1", 1742, 1743, 0, 0, kNoiseTop, 0.5, 0.0},
                {first_slot + 2, "Magnitude &2", 1745, 1746, 0, 0, kNoiseTop, 0.5, 0.0},
                {first_slot + 3, "V&elocity 2", 1748, 1749, 0, 0, kNoiseTop, 0.5, 0.0},
            }};
}

TexturePageLayout color_page_layout()
{
    return {"Color",
            {{10, "&Bump Color", 1727}},
            {{13, "&Color Clip", 1009, 0, 1008, 0, kClipTop, 0.01, 0.0}}};
}

TexturePageLayout controls_page_layout(StockControlsStyle style)
{
    // The Bumpiness spelling keeps the same slots, ranges and steps, and changes only the labels
    // and identifiers.
    if (style == STOCK_CONTROLS_BUMPINESS)
        return {"Controls",
                {},
                {
                    {7, "B&umpiness", 1010, 0, 1011, 0, kBumpTop, 0.01, -1.0},
                    {8, "&Top Clip", 1008, 0, 1009, 0, kClipTop, 0.01, 0.0},
                    {9, "&Bottom Clip", 1014, 0, 1015, 0, kClipTop, 0.01, 0.0},
                    {14, "&Dispersion", 1012, 0, 1013, 0, kPercentTop, 0.01, 0.0},
                }};
    return {"Controls",
            {},
            {
                {7, "Bump &Adjust", 1734, 0, 1735, 0, kBumpTop, 0.01, -1.0},
                {8, "&Top Clip", 1010, 0, 1011, 0, kClipTop, 0.01, 0.0},
                {9, "&Bottom Clip", 1731, 0, 1733, 0, kClipTop, 0.01, 0.0},
                {14, "&Dispersion", 1736, 0, 1737, 0, kPercentTop, 0.01, 0.0},
            }};
}

StockPageSet stock_page_set(StockControlsStyle style)
{
    // The tables come in the member order of StockPageSet. The Noise page uses its default first
    // slot, 3.
    return {color_page_layout(), size_page_layout(), controls_page_layout(style),
            noise_page_layout()};
}

bool build_stock_pages(CTexturePageHolder& holder, const StockPageSet& set, const char* info_text)
{
    // Each page is made with nothrow new and passed straight to the holder. A false from adopt
    // ends the build there, so no later page is made.
    auto* color = new (std::nothrow) CColorPage(holder, set.color);
    if (!holder.adopt(color))
        return false;
    auto* info = new (std::nothrow) CInfoPage(holder, info_text);
    if (!holder.adopt(info))
        return false;
    auto* size = new (std::nothrow) CSizePage(holder, set.size);
    if (!holder.adopt(size))
        return false;
    auto* controls = new (std::nothrow) CControlsPage(holder, set.controls);
    if (!holder.adopt(controls))
        return false;
    auto* noise = new (std::nothrow) CNoisePage(holder, set.noise);
    if (!holder.adopt(noise))
        return false;
    // Info is made second but is placed last on the sheet.
    holder.set_sheet_order({color, size, controls, noise, info});
    return true;
}

// Builds the stock set of the given Controls spelling with no page replaced.
bool build_stock_pages(CTexturePageHolder& holder, StockControlsStyle style, const char* info_text)
{
    return build_stock_pages(holder, stock_page_set(style), info_text);
}
