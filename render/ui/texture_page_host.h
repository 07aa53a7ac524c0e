// The sheet's side of a texture module's pages: the TextureHost callbacks.
// A module page joins the sheet inside a proxy page (CTexturePage) that shows
// the module's widget and forwards load, validate and read-back to the
// module; colour controls of the module become swatches that the host keeps
// in its swatch list.
//
// The attribute sheet owns one host for the entry whose pages are open;
// until then any CPropertySheet can stand in.
#pragma once

#include "modules/api/texture_module.h"
#include "platform/ui/property_sheet.h"

#include <QPointer>
#include <vector>

class CColorSwatch;
class CTexturePageHost;

// The proxy page through which one module page joins the sheet.
class CTexturePage : public CPropertyPage {
    Q_OBJECT
public:
    CTexturePage(CTexturePageHost& host, const TexturePageRecord& record, void* module_page);
    // Hands the module's widget back to the module (which deletes it).
    ~CTexturePage() override;

    void* module_page() const { return module_page_; }
    QWidget* module_widget() const { return widget_; }
    CTexturePageHost& host() const { return host_; }

    bool OnKillActive() override;
    void OnOK() override;

protected:
    bool OnInitDialog() override;

private:
    CTexturePageHost& host_;
    void* module_page_;
    QPointer<QWidget> widget_;
    TexturePageRecord record_;
};

class CTexturePageHost {
public:
    explicit CTexturePageHost(CPropertySheet& sheet);
    // Removes and deletes the proxies still listed.
    virtual ~CTexturePageHost();
    CTexturePageHost(const CTexturePageHost&) = delete;
    CTexturePageHost& operator=(const CTexturePageHost&) = delete;

    // The record handed to the module's create_pages; its user word is this.
    const TextureHost& record() const { return record_; }
    CPropertySheet& sheet() const { return sheet_; }
    const std::vector<CTexturePage*>& proxies() const { return proxies_; }
    // Swatches the host made that still exist.
    std::vector<CColorSwatch*> swatches() const;

    // Removes and deletes every proxy of this host (before the module
    // destroys its pages).
    void remove_all_pages();

    // The callbacks' work.
    int32_t add_page(const TexturePageRecord* page, void* module_page);
    void remove_page(void* module_page);
    void* active_page() const;
    int32_t page_count() const;
    int32_t attach_swatch(void* control, ModuleColor colour);
    int64_t set_swatch_color(void* control, ModuleColor colour);
    int64_t get_swatch_color(void* control) const;
    int64_t choose_color(ModuleColor initial) const;

protected:
    // Adds a page to the sheet; false when the sheet refuses it.
    virtual bool TryAddPage(CPropertyPage* page);

private:
    CColorSwatch* own_swatch(void* control) const;

    CPropertySheet& sheet_;
    TextureHost record_;
    std::vector<CTexturePage*> proxies_;
    std::vector<QPointer<CColorSwatch>> swatches_;
};

struct TextureModule;

// Opens the module's pages for one entry in the host's sheet: the holder, or
// null when the module made none. The module then stays mapped until the
// program ends, since Qt may still reach its widgets' code.
void* open_texture_pages(TextureModule& module, CTexturePageHost& host, TextureParams& params);

// Stores the pages' values into params (read_values).
void read_texture_pages(const TextureModule& module, void* holder, TextureParams& params);

// Removes the proxies, then lets the module destroy its pages.
void close_texture_pages(TextureModule& module, CTexturePageHost& host, void* holder);
