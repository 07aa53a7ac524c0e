// A texture module's parameter pages and the holder that owns them.
//
// The holder keeps a copy of the entry's parameter block (its head), owns the
// module's pages and hands them to the host's sheet in the module's order.
// Every page is a CTextureModulePage: the host reaches it through the page
// record's callbacks (texture_page_callback) to fill its controls, check
// them and take their values back; read_values then lets every page store
// its values into the head. CTextureParamPage is the free-form page of
// numbers and colours; the stock pages are in texture_field_page.h.
#pragma once

#include "modules/api/texture_module.h"
#include "platform/ui/property_sheet.h"

#include <vector>

class CNumEdit;
class QFormLayout;
class QPushButton;
class CTexturePageHolder;

// What the host's page record asks of a module page.
class CTextureModulePage : public CPropertyPage {
    Q_OBJECT
public:
    CTextureModulePage(CTexturePageHolder& holder, const QString& title);

    CTexturePageHolder& holder() const { return holder_; }

    // Fill the controls (the host shows the page the first time).
    virtual void load() = 0;
    // Check the controls (the page is left or the sheet confirmed); false
    // keeps the page in front.
    virtual bool validate() = 0;
    // Take the controls' values into the page (the sheet is confirmed).
    virtual void read_back() = 0;
    // Write the page's values into the head (read_values).
    virtual void store(TextureParams& head) = 0;

private:
    CTexturePageHolder& holder_;
};

// A page of numbers and colours, each bound to parameters of the head.
class CTextureParamPage : public CTextureModulePage {
    Q_OBJECT
public:
    CTextureParamPage(CTexturePageHolder& holder, const QString& title);

    // A number kept between minimum and maximum.
    CNumEdit* add_number(const QString& label, int index, double minimum, double maximum);
    // A colour swatch of the parameters red, red + 1, red + 2 (0..255).
    QPushButton* add_color(const QString& label, int red);

    // Fill the controls from the head; check them; write them into the head
    // (numbers clamped to their range, colours whole numbers).
    void load() override;
    bool validate() override;
    void read_back() override;
    void store(TextureParams& head) override;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    // Writes the controls' values into `head` (numbers clamped to their
    // range, colours whole numbers); unreadable text keeps the value there.
    void read_controls(TextureParams& head);

    struct Number {
        CNumEdit* edit;
        int index;
        double minimum, maximum;
    };
    struct Colour {
        QPushButton* button;
        int red;
    };
    QFormLayout* form_;
    std::vector<Number> numbers_;
    std::vector<Colour> colours_;
    double values_[TEXTURE_PARAM_COUNT] = {};
};

class CTexturePageHolder {
public:
    CTexturePageHolder(const TextureHost& host, const TextureParams& params);
    // Destroys the pages, last constructed first. The host has removed them
    // before.
    ~CTexturePageHolder();
    CTexturePageHolder(const CTexturePageHolder&) = delete;
    CTexturePageHolder& operator=(const CTexturePageHolder&) = delete;

    const TextureHost& host() const { return host_; }
    TextureParams& head() { return head_; }

    // A new free-form page of the holder (owned by it), or null without
    // memory.
    CTextureParamPage* add_page(const QString& title);
    // Takes a page the module made (null is refused); the holder owns it
    // from now on. Pages are destroyed in the reverse order of adoption.
    bool adopt(CTextureModulePage* page);
    const std::vector<CTextureModulePage*>& pages() const { return pages_; }

    // The order in which the pages join the host's sheet, when it differs
    // from the order they were made in. Every page must be the holder's.
    void set_sheet_order(std::vector<CTextureModulePage*> order);

    // Hands every page to the host in sheet order. When the host refuses
    // one, the pages handed over so far are taken back, last first, and
    // false is returned.
    bool hand_over();

    // Lets every page store its values into the head and copies the head
    // out; when a page fails (std::bad_alloc), head and params are left as
    // they were.
    void read_values(TextureParams& params);

private:
    TextureHost host_;
    TextureParams head_;
    std::vector<CTextureModulePage*> pages_;
    std::vector<CTextureModulePage*> sheet_order_;
};

// Hands one page to the host; add_page's answer (non-zero: accepted).
int32_t add_host_page(const TextureHost& host, CTextureModulePage* page);
void remove_host_page(const TextureHost& host, CTextureModulePage* page);

// What the host asks of a module page through its record.
enum TexturePageMessage {
    TEXTURE_PAGE_LOAD,
    TEXTURE_PAGE_VALIDATE,
    TEXTURE_PAGE_READ_BACK,
};
// The one road from the host's page record to a module page (`context` is
// the page): the answer of validate (1 passes, 0 keeps the page in front),
// 1 for the others, 0 without a page.
int32_t texture_page_callback(void* context, TexturePageMessage message);
