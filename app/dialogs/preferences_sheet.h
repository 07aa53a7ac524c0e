// "Editor Preferences": the Colors page (the colours of the wireframe views,
// chosen from the 216 cube colours) and the Settings page (scroll step,
// sphere and ground mesh resolution, ground size). Both work on the current
// editor directly: OK and Apply change it at once, Cancel puts back the
// application's preference values.
#pragma once

#include "platform/ui/controls/color_button.h"
#include "app/dialogs/prefs_rules.h"
#include "platform/ui/property_sheet.h"

#include <QFrame>

class CNumEdit;
class CPrefsPage0;
class CSpinButtonCtrl;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
struct Preferences;

// A swatch of the Colors page: gaining the focus marks its colour in the
// palette area, losing it clears the mark.
class CPrefsColorButton : public CColorButton {
    Q_OBJECT
public:
    CPrefsColorButton(CPrefsPage0* owner, QWidget* parent);
    virtual void OnFocusGained();
    virtual void OnFocusLost();
    // The page is going: focus changes while it is torn down reach no one.
    void forget_owner() { owner_ = nullptr; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CPrefsPage0* owner_;
};

// The palette area of the Colors page: the cube colours in their grid, the
// marked colour framed. It takes no focus, so a click leaves the focus on
// the swatch being edited.
class CPaletteArea : public QFrame {
    Q_OBJECT
public:
    CPaletteArea(CPrefsPage0* owner, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CPrefsPage0* owner_;
};

constexpr ColorRef NO_MARK = 0xffffffffu;

class CPrefsPage0 : public CPropertyPage {
    Q_OBJECT
public:
    explicit CPrefsPage0(QWidget* parent = nullptr);
    ~CPrefsPage0() override;

    QListWidget* items;
    CPrefsColorButton* swatches[4]; // Normal, Picked, Highlighted, Both
    QLabel* labels[4];
    CPaletteArea* palette;
    QPushButton* reset_all;

    EditorColors table;                        // the page's copy
    PrefsEditor* editor = nullptr;             // set by the caller
    const EditorColors* preferences = nullptr; // the application's copy, for Cancel
    bool modified = false;
    bool applied = false;
    ColorRef marked = NO_MARK;

    void OnSelectItem();
    // A click at (x, y) in the palette area's own coordinates; false when it
    // was not for the page (no swatch focused, outside the area).
    bool OnPaletteClick(int x, int y);
    void OnResetAll();
    void SetMarkedColor(ColorRef colour);
    void ClearMark();
    // The swatch with the focus (0..3), or -1.
    int focused_swatch() const;

    void OnOK() override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    bool filled_ = false;
};

class CPrefsPage1 : public CPropertyPage {
    Q_OBJECT
public:
    explicit CPrefsPage1(QWidget* parent = nullptr);

    PrefsSettings settings;        // 50, 8, 8, 1000 after construction
    PrefsEditor* editor = nullptr; // set by the caller
    PrefsSettings preferences;     // the application's values, for Cancel

    CNumEdit* scroll;
    CSpinButtonCtrl* scroll_spin;
    QSlider* scroll_slider;
    CNumEdit* sphere;
    CSpinButtonCtrl* sphere_spin;
    CNumEdit* ground_points;
    CSpinButtonCtrl* ground_points_spin;
    CNumEdit* ground_size;
    CSpinButtonCtrl* ground_size_spin;
    QSlider* ground_size_slider;

    bool OnApply() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    // Nonzero while the page writes its own controls: their change
    // notifications are then not the user's.
    int busy_ = 0;
};

class CPreferencesSheet : public CPropertySheet {
    Q_OBJECT
public:
    CPreferencesSheet(const QString& caption, QWidget* parent = nullptr, int first_page = 0);

    // Adds the Colors page, then the Settings page, and runs the sheet.
    int DoModal();

    CPrefsPage0 colors;
    CPrefsPage1 settings;

private:
    int first_page_;
};

// The Preferences command: fills the pages from the editor, runs the sheet
// and, on OK, copies the editor's colours and four settings into the
// application's preferences. IDOK or IDCANCEL.
int run_preferences_sheet(PrefsEditor& editor, Preferences& preferences, QWidget* parent = nullptr);
