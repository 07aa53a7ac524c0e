// A texture module's parameter pages and the holder that owns them.
//
// The holder keeps a copy of the entry's parameter block (its head), owns the
// module's pages and hands them to the host's sheet in order. The pages are
// the shared page base with numeric edits and colour swatches; each binds its
// controls to entries of the head.
#pragma once

#include "modules/api/texture_module.h"
#include "platform/ui/property_sheet.h"

#include <vector>

class CNumEdit;
class QFormLayout;
class QPushButton;
class CTexturePageHolder;

// A page of numbers and colours, each bound to parameters of the head.
class CTextureParamPage : public CPropertyPage {
    Q_OBJECT
public:
    CTextureParamPage(CTexturePageHolder& holder, const QString& title);

    // A number kept between minimum and maximum.
    CNumEdit* add_number(const QString& label, int index, double minimum, double maximum);
    // A colour swatch of the parameters red, red + 1, red + 2 (0..255).
    QPushButton* add_color(const QString& label, int red);

    // The record's callbacks: fill the controls from the head; check them;
    // write them into the head (numbers clamped to their range, colours
    // whole numbers).
    void load();
    bool validate();
    void read_back();

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    struct Number {
        CNumEdit* edit;
        int index;
        double minimum, maximum;
    };
    struct Colour {
        QPushButton* button;
        int red;
    };
    CTexturePageHolder& holder_;
    QFormLayout* form_;
    std::vector<Number> numbers_;
    std::vector<Colour> colours_;
    double values_[TEXTURE_PARAM_COUNT] = {};
};

class CTexturePageHolder {
public:
    CTexturePageHolder(const TextureHost& host, const TextureParams& params);
    // Destroys the pages, last first. The host has removed them before.
    ~CTexturePageHolder();
    CTexturePageHolder(const CTexturePageHolder&) = delete;
    CTexturePageHolder& operator=(const CTexturePageHolder&) = delete;

    const TextureHost& host() const { return host_; }
    TextureParams& head() { return head_; }

    // A new page of the holder (owned by it), or null without memory.
    CTextureParamPage* add_page(const QString& title);
    const std::vector<CTextureParamPage*>& pages() const { return pages_; }

    // Hands every page to the host in order. When the host refuses one, the
    // pages handed over so far are taken back, last first, and false is
    // returned.
    bool hand_over();

    // Writes the pages' values into the head and copies the head out.
    void read_values(TextureParams& params);

private:
    TextureHost host_;
    TextureParams head_;
    std::vector<CTextureParamPage*> pages_;
};

// Hands one page to the host; add_page's answer (non-zero: accepted).
int32_t add_host_page(const TextureHost& host, CTextureParamPage* page);
void remove_host_page(const TextureHost& host, CTextureParamPage* page);
