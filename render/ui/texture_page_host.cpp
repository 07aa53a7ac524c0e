/*
 * Connects a texture module's page callbacks to a property sheet. The host fills its TextureHost
 * record with the cb_ functions and itself as the user word; each callback casts that word back
 * and forwards to the matching member, giving an empty result when it is null. Module pages arrive
 * through add_page wrapped in CTexturePage proxies that the host lists and deletes, while swatches
 * are kept through QPointer so deleted ones read as null. close_texture_pages removes the proxies
 * before the module destroys the widgets they show.
 */
#include "render/ui/texture_page_host.h"

#include "platform/ui/controls/color_button.h"
#include "platform/ui/controls/color_dlg.h"
#include "render/modules/texture_loader.h"

#include <QAbstractButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

CTexturePageHost* host_of(void* user)
{
    return static_cast<CTexturePageHost*>(user);
}

int32_t cb_add_page(void* user, const TexturePageRecord* page, void* module_page)
{
    return user ? host_of(user)->add_page(page, module_page) : 0;
}

void cb_remove_page(void* user, void* module_page)
{
    if (user)
        host_of(user)->remove_page(module_page);
}

void* cb_get_active_page(void* user)
{
    return user ? host_of(user)->active_page() : nullptr;
}

int32_t cb_page_count(void* user)
{
    return user ? host_of(user)->page_count() : 0;
}

int32_t cb_attach_swatch(void* user, void* control, ModuleColor colour)
{
    return user ? host_of(user)->attach_swatch(control, colour) : 0;
}

int64_t cb_set_swatch_color(void* user, void* control, ModuleColor colour)
{
    return user ? host_of(user)->set_swatch_color(control, colour) : MODULE_NO_COLOR;
}

int64_t cb_get_swatch_color(void* user, void* control)
{
    return user ? host_of(user)->get_swatch_color(control) : MODULE_NO_COLOR;
}

int64_t cb_choose_color(void* user, ModuleColor initial)
{
    return user ? host_of(user)->choose_color(initial) : MODULE_NO_COLOR;
}

} // namespace

// The caption is taken from record.title here, empty when null, because record_ keeps no title
// afterwards; a module widget, when present, fills the page edge to edge.
CTexturePage::CTexturePage(CTexturePageHost& host, const TexturePageRecord& record,
                           void* module_page)
    : CPropertyPage(QString::fromUtf8(record.title ? record.title : "")), host_(host),
      module_page_(module_page), widget_(static_cast<QWidget*>(record.widget)), record_(record)
{
    record_.title = nullptr; // valid only during the add call
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (widget_) {
        layout->addWidget(widget_);
        widget_->show();
    }
}

// The QPointer reads null if the widget is already gone; detaching a widget still parented here
// stops the page's own deletion from deleting it too.
CTexturePage::~CTexturePage()
{
    if (widget_ && widget_->parentWidget() == this) {
        widget_->hide();
        widget_->setParent(nullptr);
    }
}

bool CTexturePage::OnInitDialog()
{
    if (record_.load)
        record_.load(record_.context);
    return true;
}

// A page without validate always lets focus leave; otherwise a zero answer from the module keeps
// the page active.
bool CTexturePage::OnKillActive()
{
    return !record_.validate || record_.validate(record_.context) != 0;
}

void CTexturePage::OnOK()
{
    if (record_.read_back)
        record_.read_back(record_.context);
}

CTexturePageHost::CTexturePageHost(CPropertySheet& sheet) : sheet_(sheet)
{
    record_.user = this;
    record_.add_page = cb_add_page;
    record_.remove_page = cb_remove_page;
    record_.get_active_page = cb_get_active_page;
    record_.page_count = cb_page_count;
    record_.attach_swatch = cb_attach_swatch;
    record_.set_swatch_color = cb_set_swatch_color;
    record_.get_swatch_color = cb_get_swatch_color;
    record_.choose_color = cb_choose_color;
}

CTexturePageHost::~CTexturePageHost()
{
    remove_all_pages();
}

// Each proxy leaves the sheet before it is deleted, so the sheet never holds a deleted page.
void CTexturePageHost::remove_all_pages()
{
    while (!proxies_.empty()) {
        CTexturePage* proxy = proxies_.back();
        proxies_.pop_back();
        sheet_.RemovePage(proxy);
        delete proxy;
    }
}

// Success is judged by whether the sheet now gives the page an index, so a sheet that silently
// refuses it yields false.
bool CTexturePageHost::TryAddPage(CPropertyPage* page)
{
    sheet_.AddPage(page);
    return sheet_.GetPageIndex(page) >= 0;
}

// Returns 0 for a null record, a record without widget or a refused page; a refused proxy is
// unlisted and deleted, so proxies_ holds only pages the sheet accepted.
int32_t CTexturePageHost::add_page(const TexturePageRecord* page, void* module_page)
{
    if (!page || !page->widget)
        return 0;
    auto* proxy = new CTexturePage(*this, *page, module_page);
    proxies_.push_back(proxy);
    if (!TryAddPage(proxy)) {
        proxies_.pop_back();
        delete proxy;
        return 0;
    }
    return 1;
}

// Acts on the first page that is a proxy for module_page and listed by this host, leaving other
// hosts' proxies alone; an unknown module_page does nothing.
void CTexturePageHost::remove_page(void* module_page)
{
    for (int i = 0; i < sheet_.GetPageCount(); ++i) {
        auto* proxy = qobject_cast<CTexturePage*>(sheet_.GetPage(i));
        if (!proxy || proxy->module_page() != module_page ||
            std::find(proxies_.begin(), proxies_.end(), proxy) == proxies_.end())
            continue;
        proxies_.erase(std::find(proxies_.begin(), proxies_.end(), proxy));
        sheet_.RemovePage(proxy);
        delete proxy;
        return;
    }
}

void* CTexturePageHost::active_page() const
{
    auto* proxy = qobject_cast<CTexturePage*>(sheet_.GetActivePage());
    if (!proxy || std::find(proxies_.begin(), proxies_.end(), proxy) == proxies_.end())
        return nullptr;
    return proxy->module_page();
}

int32_t CTexturePageHost::page_count() const
{
    return sheet_.GetPageCount();
}

std::vector<CColorSwatch*> CTexturePageHost::swatches() const
{
    std::vector<CColorSwatch*> alive;
    for (const QPointer<CColorSwatch>& swatch : swatches_)
        if (swatch)
            alive.push_back(swatch);
    return alive;
}

// A swatch found on the button counts only if this host made it.
CColorSwatch* CTexturePageHost::own_swatch(void* control) const
{
    auto* button = qobject_cast<QAbstractButton*>(static_cast<QWidget*>(control));
    CColorSwatch* swatch = button ? find_color_swatch(button) : nullptr;
    if (!swatch)
        return nullptr;
    for (const QPointer<CColorSwatch>& own : swatches_)
        if (own == swatch)
            return swatch;
    return nullptr;
}

// Returns 1 when the control ends up as one of this host's swatches with the given colour, 0 for a
// null or non-button control or a failed attach.
int32_t CTexturePageHost::attach_swatch(void* control, ModuleColor colour)
{
    auto* button =
        control ? qobject_cast<QAbstractButton*>(static_cast<QWidget*>(control)) : nullptr;
    if (!button)
        return 0;
    if (find_color_swatch(button)) {
        // Already a swatch: recoloured when it is ours, refused otherwise.
        CColorSwatch* swatch = own_swatch(control);
        if (!swatch)
            return 0;
        swatch->SetColor(colour);
        button->update();
        return 1;
    }
    CColorSwatch* swatch = attach_color_swatch(button);
    if (!swatch)
        return 0;
    swatch->SetUsePalette(true);
    swatch->SetColor(colour);
    // Swatches that went with their buttons drop out of the list.
    swatches_.erase(std::remove_if(swatches_.begin(), swatches_.end(),
                                   [](const QPointer<CColorSwatch>& s) { return s.isNull(); }),
                    swatches_.end());
    swatches_.emplace_back(swatch);
    return 1;
}

// Returns the colour held before the change, or MODULE_NO_COLOR when control is not one of this
// host's swatches.
int64_t CTexturePageHost::set_swatch_color(void* control, ModuleColor colour)
{
    CColorSwatch* swatch = control ? own_swatch(control) : nullptr;
    if (!swatch)
        return MODULE_NO_COLOR;
    const ColorRef previous = swatch->GetColor();
    swatch->SetColor(colour);
    if (QAbstractButton* button = swatch->Button())
        button->update();
    return previous;
}

int64_t CTexturePageHost::get_swatch_color(void* control) const
{
    CColorSwatch* swatch = control ? own_swatch(control) : nullptr;
    return swatch ? int64_t(swatch->GetColor()) : MODULE_NO_COLOR;
}

// A cancelled dialog gives MODULE_NO_COLOR, otherwise the chosen colour.
int64_t CTexturePageHost::choose_color(ModuleColor initial) const
{
    ColorRef colour = initial;
    if (!run_color_dialog(nullptr, colour, true))
        return MODULE_NO_COLOR;
    return colour;
}

// keep_mapped is set even when create_pages then returns null.
void* open_texture_pages(TextureModule& module, CTexturePageHost& host, TextureParams& params)
{
    if (!module.create_pages)
        return nullptr;
    module.keep_mapped = true;
    return module.create_pages(module.cookie, &host.record(), &params);
}

void read_texture_pages(const TextureModule& module, void* holder, TextureParams& params)
{
    if (module.read_values && holder)
        module.read_values(holder, &params);
}

// Proxies go first so their destructors detach the module widgets while they still exist;
// destroy_pages is skipped for a null holder.
void close_texture_pages(TextureModule& module, CTexturePageHost& host, void* holder)
{
    host.remove_all_pages();
    if (module.destroy_pages && holder)
        module.destroy_pages(holder);
}
