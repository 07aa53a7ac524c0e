// The stock pages of the texture modules: pages of numeric fields (an edit
// with an optional up-down control and slider, value = scale x position +
// offset) and colour swatches, each bound to parameter slots, laid out from
// a table. CSizePage, CColorPage, CNoisePage, CControlsPage and CAnimPage
// are such pages with their own tables; a module that needs other fields
// gives its page another table. CInfoPage shows the module's description.
//
// A page holds its own copy of its values: loaded from the head when it is
// made, exchanged with the controls while the host shows it, and stored into
// the head by read_values. A value the user did not change comes back as it
// went in, also one outside its field's range and a colour component that is
// switched off (negative).
#pragma once

#include "modules/textures/framework/texture_pages.h"
#include "platform/ui/controls/num_edit.h"

#include <QString>
#include <cstddef>
#include <vector>

class QPlainTextEdit;
class QPushButton;

// The number edit of the module pages: Up and Down step the value only when
// the field has an up-down control; without one they are ordinary keys.
class CTextureNumEdit : public CNumEdit {
    Q_OBJECT
public:
    using CNumEdit::CNumEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// One numeric field: its slot, label, control ids (0: no such control), the
// integer position range and value = scale x position + offset.
struct TextureNumberField {
    int slot;
    const char* label;
    int edit_id, spin_id, slider_id;
    int low, high;
    double scale, offset;
};

// One colour swatch: three slots red, green, blue from `red_slot` on.
struct TextureSwatchField {
    int red_slot;
    const char* label;
    int control_id;
};

struct TexturePageLayout {
    const char* title;
    std::vector<TextureSwatchField> swatches; // shown first
    std::vector<TextureNumberField> numbers;
};

class CTextureFieldPage : public CTextureModulePage {
    Q_OBJECT
public:
    CTextureFieldPage(CTexturePageHolder& holder, const TexturePageLayout& layout);

    void load() override;
    bool validate() override;
    void read_back() override;
    void store(TextureParams& head) override;

    // The controls, found by the ids of the layout (null when absent).
    CTextureNumEdit* number_edit(int edit_id) const;
    QPushButton* swatch_button(int control_id) const;

    // A click on a swatch: the host's colour chooser; a chosen colour is
    // shown on the swatch (or kept by the page when the host has no swatch).
    void choose_swatch_color(std::size_t index);

private:
    struct Number {
        TextureNumberField field;
        CTextureNumEdit* edit;
        float value;  // what the page holds
        float loaded; // what came in
        double shown; // what the edit showed after loading
        bool exchanged;
    };
    struct Swatch {
        TextureSwatchField field;
        QPushButton* button;
        ModuleColor color;
        ModuleColor loaded_color;
        float loaded[3];
    };
    void save_controls();

    std::vector<Number> numbers_;
    std::vector<Swatch> swatches_;
};

class CSizePage : public CTextureFieldPage {
    Q_OBJECT
public:
    explicit CSizePage(CTexturePageHolder& holder, const TexturePageLayout& layout);
};

class CColorPage : public CTextureFieldPage {
    Q_OBJECT
public:
    CColorPage(CTexturePageHolder& holder, const TexturePageLayout& layout);
};

class CNoisePage : public CTextureFieldPage {
    Q_OBJECT
public:
    CNoisePage(CTexturePageHolder& holder, const TexturePageLayout& layout);
};

class CControlsPage : public CTextureFieldPage {
    Q_OBJECT
public:
    CControlsPage(CTexturePageHolder& holder, const TexturePageLayout& layout);
};

class CAnimPage : public CTextureFieldPage {
    Q_OBJECT
public:
    CAnimPage(CTexturePageHolder& holder, const TexturePageLayout& layout);
};

// Shows the module's description, read-only. The text is copied when the
// page is made, up to its terminator or 16 KB, whichever comes first.
class CInfoPage : public CTextureModulePage {
    Q_OBJECT
public:
    CInfoPage(CTexturePageHolder& holder, const char* text);

    void load() override;
    bool validate() override { return true; }
    void read_back() override {}
    void store(TextureParams&) override {}

    QPlainTextEdit* text_edit() const { return edit_; }

private:
    QPlainTextEdit* edit_;
    QString text_;
    bool has_text_;
};

// The longest info text a page takes.
constexpr std::size_t kTextureInfoTextLimit = 16384;
