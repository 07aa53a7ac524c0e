/*
 * Builds the Editor Preferences sheet, its two pages and the palette widget of the Colors page.
 * The Colors page edits its own copy of the editor's colours: the list picks an item, the four
 * swatches show that item's colours, and a left click in the palette sets the colour of the
 * focused swatch. The focused swatch's colour is framed in the palette. The Settings page
 * exchanges four numbers with a PrefsSettings record and hands that record to the editor.
 * run_preferences_sheet fills both pages, runs the sheet and, on OK, reads the editor's values
 * back into the preferences.
 */
#include "app/dialogs/preferences_sheet.h"

#include "platform/ui/controls/num_edit.h"
#include "platform/ui/controls/spin_button_ctrl.h"
#include "app/preferences/preferences.h"
#include "platform/ui/command_ids.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

// --- Swatches and the palette area ---------------------------------------------

CPrefsColorButton::CPrefsColorButton(CPrefsPage0* owner, QWidget* parent)
    : CColorButton(parent), owner_(owner)
{
    // The swatch must be able to take the focus, because a palette click writes into the focused
    // swatch.
    setFocusPolicy(Qt::StrongFocus);
}

void CPrefsColorButton::OnFocusGained()
{
    // owner_ is null after forget_owner, so focus changes during the page's teardown do nothing.
    if (owner_)
        owner_->SetMarkedColor(GetColor());
}

void CPrefsColorButton::OnFocusLost()
{
    if (owner_)
        owner_->ClearMark();
}

void CPrefsColorButton::focusInEvent(QFocusEvent* event)
{
    OnFocusGained();
    CColorButton::focusInEvent(event);
}

void CPrefsColorButton::focusOutEvent(QFocusEvent* event)
{
    OnFocusLost();
    CColorButton::focusOutEvent(event);
}

CPaletteArea::CPaletteArea(CPrefsPage0* owner, QWidget* parent) : QFrame(parent), owner_(owner)
{
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    setFocusPolicy(Qt::NoFocus);
    // The minimum size allows 12 by 8 pixels for each palette cell.
    setMinimumSize(PALETTE_COLUMNS * 12, PALETTE_ROWS * 8);
}

void CPaletteArea::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.fillRect(area, Qt::black);
    auto cell_rect = [&](int row, int column) {
        const CellRect c = palette_cell(area.width(), area.height(), row, column);
        return QRect(area.left() + c.left, area.top() + c.top, c.right - c.left, c.bottom - c.top);
    };
    for (int row = 0; row < PALETTE_ROWS; row++) {
        for (int column = 0; column < PALETTE_COLUMNS; column++) {
            const ColorRef colour = cube_color(palette_index(row, column));
            painter.fillRect(
                cell_rect(row, column),
                QColor(colorref_red(colour), colorref_green(colour), colorref_blue(colour)));
        }
    }
    // A marked colour that cube_index_of can't place gives a negative index, and then no cell is
    // framed.
    const int index = owner_->marked == NO_MARK ? -1 : cube_index_of(owner_->marked);
    if (index >= 0) {
        // The cell comes from 215 - index, taken as row n / PALETTE_COLUMNS and column n %
        // PALETTE_COLUMNS; cube index 0 falls on cell 215 and index 215 on cell 0.
        const int n = 215 - index;
        const QRect frame = cell_rect(n / PALETTE_COLUMNS, n % PALETTE_COLUMNS);
        // Black on light cells, white on dark ones.
        painter.setPen(colorref_green(owner_->marked) > 128 ? Qt::black : Qt::white);
        // A one-pixel pen draws one pixel past the rectangle's width and height, so shrinking it
        // by one keeps the frame inside the cell.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }
}

void CPaletteArea::mousePressEvent(QMouseEvent* event)
{
    const QRect area = contentsRect();
    // The point is made relative to the contents rectangle, the same frame whose width and height
    // OnPaletteClick passes to palette_index_at.
    const QPoint p = event->position().toPoint() - area.topLeft();
    // Non-left buttons and clicks the page does not take fall through to QFrame's default
    // handling.
    if (event->button() != Qt::LeftButton || !owner_->OnPaletteClick(p.x(), p.y()))
        QFrame::mousePressEvent(event);
}

// --- Colors page ----------------------------------------------------------------

CPrefsPage0::CPrefsPage0(QWidget* parent)
    : CPropertyPage("Colors", parent), items(new QListWidget(this)),
      palette(new CPaletteArea(this, this)), reset_all(new QPushButton("Reset All", this))
{
    edit_colors_init(&table);
    static const char* const names[4] = {"Normal", "Picked", "Highlighted", "Both"};
    auto* row = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(items);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 4; i++) {
        swatches[i] = new CPrefsColorButton(this, this);
        labels[i] = new QLabel(names[i], this);
        labels[i]->setBuddy(swatches[i]);
        grid->addWidget(labels[i], i, 0);
        grid->addWidget(swatches[i], i, 1);
    }
    left->addLayout(grid);
    left->addWidget(reset_all);
    row->addLayout(left);
    row->addWidget(palette, 1);
    // The row argument is dropped; OnSelectItem reads the current row itself.
    connect(items, &QListWidget::currentRowChanged, this, [this] { OnSelectItem(); });
    connect(reset_all, &QPushButton::clicked, this, &CPrefsPage0::OnResetAll);
}

CPrefsPage0::~CPrefsPage0()
{
    // Focus-out events can still reach the swatches while the page is torn down after this body,
    // and forget_owner keeps them from calling back into it.
    for (auto* swatch : swatches)
        swatch->forget_owner();
}

void CPrefsPage0::DoDataExchange(CDataExchange& dx)
{
    // There is nothing to save, because palette clicks change the table directly.
    if (dx.save())
        return;
    // filled_ keeps a repeated load from filling the list twice, and the current row is reset to 0
    // only the first time.
    if (!filled_) {
        for (const PrefsItem& item : PREFS_ITEMS)
            items->addItem(item.text);
    }
    for (auto* swatch : swatches)
        swatch->update();
    if (!filled_)
        items->setCurrentRow(0);
    filled_ = true;
    OnSelectItem();
}

void CPrefsPage0::OnSelectItem()
{
    const int index = items->currentRow();
    if (index < 0 || index >= PREFS_ITEM_COUNT)
        return;
    // An item without four states uses only Normal: the other three swatches and their labels are
    // disabled.
    const bool four = PREFS_ITEMS[index].four_states;
    for (int use = 1; use < 4; use++) {
        swatches[use]->setEnabled(four);
        labels[use]->setEnabled(four);
    }
    for (int use = 0; use < 4; use++) {
        // For example, an item without four states shows its Normal colour in swatch 0 and black
        // in swatches 1 to 3.
        const ColorRef colour = use == 0 || four ? colorref_of(prefs_item_color(table, index, use))
                                                 : make_colorref(0, 0, 0);
        swatches[use]->SetColor(colour);
        swatches[use]->update();
    }
}

int CPrefsPage0::focused_swatch() const
{
    const QWidget* focus = QApplication::focusWidget();
    for (int i = 0; i < 4; i++) {
        // A disabled swatch does not count, so a click cannot set a colour the item does not use.
        if (focus == swatches[i] && swatches[i]->isEnabled())
            return i;
    }
    return -1;
}

bool CPrefsPage0::OnPaletteClick(int x, int y)
{
    const int item = items->currentRow();
    const int use = focused_swatch();
    // False sends the click back to QFrame's own handling in the palette area.
    if (item < 0 || item >= PREFS_ITEM_COUNT || use < 0)
        return false;
    const int index =
        palette_index_at(palette->contentsRect().width(), palette->contentsRect().height(), x, y);
    if (index < 0)
        return false;
    // When the pick is refused, the click is still taken, but the swatch, the mark and the
    // modified flags stay as they were.
    if (!prefs_pick_color(table, item, use, index))
        return true;
    swatches[use]->SetColor(cube_color(index));
    swatches[use]->update();
    // Moves the frame in the palette to the cell just clicked.
    SetMarkedColor(cube_color(index));
    modified = true;
    // modified tells this page's OnOK that there is something to push; SetModified tells the
    // sheet.
    SetModified(true);
    return true;
}

void CPrefsPage0::OnResetAll()
{
    edit_colors_reset(&table);
    modified = true;
    SetModified(true);
    // Refreshes the swatches from the reset table.
    OnSelectItem();
}

void CPrefsPage0::SetMarkedColor(ColorRef colour)
{
    marked = colour;
    palette->update();
}

void CPrefsPage0::ClearMark()
{
    if (marked == NO_MARK)
        return;
    marked = NO_MARK;
    palette->update();
}

void CPrefsPage0::OnOK()
{
    // Nothing is pushed unless something changed; applied records that the editor now holds the
    // page's colours, so a later Cancel restores them.
    if (!modified)
        return;
    modified = false;
    applied = true;
    if (editor)
        editor->apply_colors(table);
}

void CPrefsPage0::OnCancel()
{
    // Cancel restores the application's colours only after OnOK has pushed the page's copy.
    if (!applied)
        return;
    applied = false;
    if (editor && preferences)
        editor->apply_colors(*preferences);
}

// --- Settings page --------------------------------------------------------------

CPrefsPage1::CPrefsPage1(QWidget* parent)
    : CPropertyPage("Settings", parent), scroll(new CNumEdit(this)),
      scroll_spin(new CSpinButtonCtrl(this)), scroll_slider(new QSlider(Qt::Horizontal, this)),
      sphere(new CNumEdit(this)), sphere_spin(new CSpinButtonCtrl(this)),
      ground_points(new CNumEdit(this)), ground_points_spin(new CSpinButtonCtrl(this)),
      ground_size(new CNumEdit(this)), ground_size_spin(new CSpinButtonCtrl(this)),
      ground_size_slider(new QSlider(Qt::Horizontal, this))
{
    auto* grid = new QGridLayout(this);
    struct Row {
        const char* label;
        CNumEdit* edit;
        CSpinButtonCtrl* spin;
        QSlider* slider;
    };
    const Row rows[] = {
        {"Scroll Percentage", scroll, scroll_spin, scroll_slider},
        {"Sphere Points", sphere, sphere_spin, nullptr},
        {"Ground Points", ground_points, ground_points_spin, nullptr},
        {"Ground Size", ground_size, ground_size_spin, ground_size_slider},
    };
    int r = 0;
    for (const Row& row : rows) {
        grid->addWidget(new QLabel(row.label, this), r, 0);
        grid->addWidget(row.edit, r, 1);
        grid->addWidget(row.spin, r, 2);
        if (row.slider)
            grid->addWidget(row.slider, r, 3);
        // While busy_ is nonzero the change comes from DoDataExchange writing the edit, and the
        // page is not marked modified.
        connect(row.edit, &CNumEdit::numberChanged, this, [this] {
            if (!busy_)
                SetModified(true);
        });
        r++;
    }
}

void CPrefsPage1::DoDataExchange(CDataExchange& dx)
{
    const bool saving = dx.save();
    // busy_ is a counter, so an exchange run inside another one leaves the page busy until the
    // outer one ends.
    ++busy_;
    DDX_NumEdit(*scroll, scroll_spin, scroll_slider);
    // Limits: scroll 0..100, sphere points and ground points 6..24.
    DDX_NumEditInt(saving, *scroll, 0, 100, settings.percentage);
    DDX_NumEdit(*sphere, sphere_spin, nullptr);
    DDX_NumEditInt(saving, *sphere, 6, 24, settings.sphere_points);
    DDX_NumEdit(*ground_points, ground_points_spin, nullptr);
    DDX_NumEditInt(saving, *ground_points, 6, 24, settings.ground_points);
    DDX_NumEdit(*ground_size, ground_size_spin, ground_size_slider);
    DDX_NumEditFloat(saving, *ground_size, 1, 100, 10.0, 100.0, settings.ground_size);
    --busy_;
}

bool CPrefsPage1::OnApply()
{
    // When the values fail the exchange, Apply is refused and the page stays modified.
    if (!UpdateData(true))
        return false;
    if (editor)
        apply_prefs_settings(*editor, true, settings);
    SetModified(false);
    return true;
}

void CPrefsPage1::OnOK()
{
    // OK reaches the editor only when the values pass the exchange.
    if (UpdateData(true) && editor)
        apply_prefs_settings(*editor, false, settings);
}

void CPrefsPage1::OnCancel()
{
    // Unlike the Colors page, this page always puts back the application's values, whether or not
    // anything was applied.
    if (editor)
        apply_prefs_settings(*editor, false, preferences);
}

// --- The sheet ------------------------------------------------------------------

CPreferencesSheet::CPreferencesSheet(const QString& caption, QWidget* parent, int first_page)
    : CPropertySheet(caption, parent), first_page_(first_page)
{
}

int CPreferencesSheet::DoModal()
{
    // Checking first means running the same sheet again does not add its pages twice.
    if (GetPageIndex(&colors) < 0)
        AddPage(&colors);
    if (GetPageIndex(&settings) < 0)
        AddPage(&settings);
    SetActivePage(first_page_);
    return CPropertySheet::DoModal();
}

int run_preferences_sheet(PrefsEditor& editor, Preferences& preferences, QWidget* parent)
{
    CPreferencesSheet sheet("Editor Preferences", parent, 0);
    // The page starts from the editor's current colours; preferences.colors is what Cancel goes
    // back to.
    sheet.colors.table = editor.colors();
    sheet.colors.editor = &editor;
    sheet.colors.preferences = &preferences.colors;
    sheet.settings.editor = &editor;
    sheet.settings.settings = prefs_settings_of(editor);
    // The stored scroll fraction goes through percentage_of, so the values Cancel restores match
    // the page's percentage field.
    sheet.settings.preferences =
        PrefsSettings{percentage_of(preferences.scroll_fraction), preferences.sphere_points,
                      preferences.ground_points, preferences.ground_size};
    const int result = sheet.DoModal();
    if (result == IDOK) {
        // The values are read from the editor, which the pages' OK handlers have just updated, not
        // from the pages' fields.
        preferences.colors = editor.colors();
        preferences.scroll_fraction = editor.scroll_fraction();
        preferences.sphere_points = editor.sphere_points();
        preferences.ground_points = editor.ground_points();
        preferences.ground_size = editor.ground_size();
    }
    return result;
}
