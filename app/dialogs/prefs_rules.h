// The rules of the editor preferences sheet, without a window: the colour
// items of the Colors page and the parts of the colour table they edit, the
// palette grid of the 216 cube colours, and the Settings page's rebuild of
// perfect spheres and grounds. The pages reach the current editor through
// PrefsEditor, so that they need nothing of the editor classes.
#pragma once

#include "platform/ui/controls/color_model.h"
#include "display/editor_colors.h"

struct List;
struct ObjectEditorHooks;

// --- Colors page -------------------------------------------------------------

constexpr int PREFS_ITEM_COUNT = 8;

struct PrefsItem {
    const char* text;
    int set;          // colour set edited, or -1 for a base colour
    int base;         // the base entry (EditorColorUse) when set is -1
    bool four_states; // normal, picked, highlighted and both; else normal only
};
extern const PrefsItem PREFS_ITEMS[PREFS_ITEM_COUNT];

// The item of a list index; any index outside 0..7 reads as item 0.
const PrefsItem& prefs_item(int index);
// The table entry that the item's colour `use` (0..3) edits; one-state
// items have only use 0.
RgbQuad& prefs_item_color(EditorColors& table, int index, int use);

ColorRef colorref_of(const RgbQuad& quad);
RgbQuad quad_of(ColorRef colour);

// The palette area: 12 columns and 18 rows of the 216 cube colours; the
// cell in row r, column c holds cube index 215 - 12r - c (white at the top
// left, black at the bottom right).
constexpr int PALETTE_COLUMNS = 12;
constexpr int PALETTE_ROWS = 18;

int palette_index(int row, int column);
// Red = (index / 36) x 51, green = ((index mod 36) / 6) x 51, blue = (index mod 6) x 51.
ColorRef cube_color(int index);
// The cube index of a colour whose channels are all cube steps, else -1.
int cube_index_of(ColorRef colour);

struct CellRect {
    int left, top, right, bottom; // right and bottom exclusive
    bool operator==(const CellRect&) const = default;
};
// The cell's span in an area of that size (integer division, relative to
// the area's top left).
CellRect palette_cell(int width, int height, int row, int column);
// The cube index under a point relative to the area's top left, or -1 when
// the point lies outside the area.
int palette_index_at(int width, int height, int x, int y);

// A click on a palette cell with the swatch of `use` focused: the entry
// takes the cube colour. False (nothing changes) when it already had it.
bool prefs_pick_color(EditorColors& table, int item, int use, int index);

// --- Settings page -----------------------------------------------------------

struct PrefsSettings {
    int percentage = 50;   // scroll step, 0..100
    int sphere_points = 8; // 6..24
    int ground_points = 8; // 6..24
    float ground_size = 1000.0f;
    bool operator==(const PrefsSettings&) const = default;
};

// The percentage of a scroll fraction: the integer part of fraction x 100 + 0.5.
int percentage_of(float fraction);

// What the preference pages need of the current editor.
class PrefsEditor {
public:
    virtual ~PrefsEditor() = default;
    // The editor's colour table.
    virtual const EditorColors& colors() const = 0;
    // Copies the table into the editor, remaps the colours, resets the draw
    // scheme, marks every visible pane dirty and redraws the views.
    virtual void apply_colors(const EditorColors& table) = 0;

    virtual float scroll_fraction() const = 0;
    virtual void set_scroll_fraction(float fraction) = 0;
    virtual int sphere_points() const = 0;
    virtual int ground_points() const = 0;
    virtual float ground_size() const = 0;
    virtual void set_mesh_settings(int sphere_points, int ground_points, float ground_size) = 0;

    // The editor's objects, and whether blobs are shown as blobs.
    virtual List* objects() = 0;
    // The hooks through which the editor's solid view lets go of an object.
    virtual const ObjectEditorHooks* hooks() const = 0;
    virtual bool blob_display() const = 0;
    virtual void restart_solid_view() = 0;
    // The perspective view is shown (not in Edit mode, its pane visible).
    virtual bool solid_view_shown() const = 0;
    // Runs the solid view's idle steps until it is complete.
    virtual void finish_solid_view() = 0;
    virtual void redraw_views() = 0;
};

// The settings of the editor, for the page.
PrefsSettings prefs_settings_of(const PrefsEditor& editor);

// Sets the editor's settings and rebuilds the perfect spheres (not shown as
// blobs) when the sphere points changed and the grounds when their points or
// size changed. A mesh that cannot be built, or whose display cache cannot
// be allocated, is reported ("Not enough memory") and the object keeps its
// old mesh. With redraw, the solid view is completed and the views redrawn.
// Returns the number of objects rebuilt.
int apply_prefs_settings(PrefsEditor& editor, bool redraw, const PrefsSettings& settings);
