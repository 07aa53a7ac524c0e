/*
 * Connects module pages to the host's sheet. add_host_page wraps a page in a record whose
 * callbacks pass the page as context to texture_page_callback, which dispatches to load, validate
 * or read_back. CTexturePageHolder owns the pages, hands them to the host all or nothing, and in
 * read_values lets every page store into a copy of the head before committing it.
 * CTextureParamPage is a form page: its numbers are exchanged through values_ and parsed and
 * clamped from the edits' text into a head, and its colours are held only by the host's swatches.
 */
#include "modules/textures/framework/texture_pages.h"

#include "platform/ui/controls/color_model.h"
#include "platform/ui/controls/num_edit.h"
#include "platform/ui/data_exchange.h"

#include <QByteArray>
#include <QFormLayout>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <new>

namespace {

// The record's callbacks, with the page as context.
void page_load(void* context)
{
    texture_page_callback(context, TEXTURE_PAGE_LOAD);
}

int32_t page_validate(void* context)
{
    return texture_page_callback(context, TEXTURE_PAGE_VALIDATE);
}

void page_read_back(void* context)
{
    texture_page_callback(context, TEXTURE_PAGE_READ_BACK);
}

// The same rule as the field pages: NaN, zero and negatives give 0, anything from 255 up gives
// 255, and other values are truncated.
int colour_byte(float value)
{
    if (!(value > 0.0f))
        return 0;
    return value >= 255.0f ? 255 : int(value);
}

} // namespace

int32_t texture_page_callback(void* context, TexturePageMessage message)
{
    auto* page = static_cast<CTextureModulePage*>(context);
    if (!page)
        return 0;
    // An unknown message falls through to 0, the same answer as a failed validation.
    switch (message) {
    case TEXTURE_PAGE_LOAD:
        page->load();
        return 1;
    case TEXTURE_PAGE_VALIDATE:
        return page->validate() ? 1 : 0;
    case TEXTURE_PAGE_READ_BACK:
        page->read_back();
        return 1;
    }
    return 0;
}

CTextureModulePage::CTextureModulePage(CTexturePageHolder& holder, const QString& title)
    : CPropertyPage(title), holder_(holder)
{
}

CTextureParamPage::CTextureParamPage(CTexturePageHolder& holder, const QString& title)
    : CTextureModulePage(holder, title), form_(new QFormLayout(this))
{
}

CNumEdit* CTextureParamPage::add_number(const QString& label, int index, double minimum,
                                        double maximum)
{
    // An out-of-range index gets no control and returns null.
    if (index < 0 || index >= TEXTURE_PARAM_COUNT)
        return nullptr;
    auto* edit = new CNumEdit(this);
    form_->addRow(label, edit);
    numbers_.push_back({edit, index, minimum, maximum});
    // Reloads every control from the head so the new edit shows its parameter at once; this runs
    // again for each number added.
    load();
    return edit;
}

QPushButton* CTextureParamPage::add_color(const QString& label, int red)
{
    if (red < 0 || red + 2 >= TEXTURE_PARAM_COUNT)
        return nullptr;
    auto* button = new QPushButton(this);
    form_->addRow(label, button);
    colours_.push_back({button, red});
    const TextureHost& host = holder().host();
    const float* v = holder().head().values + red;
    // The page stores no colour of its own; until read_controls, the host's swatch is the only
    // holder of it.
    if (host.attach_swatch)
        host.attach_swatch(host.user, static_cast<QWidget*>(button),
                           make_colorref(colour_byte(v[0]), colour_byte(v[1]), colour_byte(v[2])));
    return button;
}

void CTextureParamPage::DoDataExchange(CDataExchange& dx)
{
    for (const Number& n : numbers_) {
        // The text is exchanged in both directions, and the range is checked only when saving.
        dx.text(n.edit, values_[n.index]);
        if (dx.save())
            dx.range(n.edit, values_[n.index], n.minimum, n.maximum);
    }
}

void CTextureParamPage::load()
{
    const TextureParams& head = holder().head();
    for (int i = 0; i < TEXTURE_PARAM_COUNT; ++i)
        values_[i] = head.values[i];
    UpdateData(false);
    const TextureHost& host = holder().host();
    for (const Colour& c : colours_) {
        const float* v = head.values + c.red;
        if (host.set_swatch_color)
            host.set_swatch_color(
                host.user, static_cast<QWidget*>(c.button),
                make_colorref(colour_byte(v[0]), colour_byte(v[1]), colour_byte(v[2])));
    }
}

bool CTextureParamPage::validate()
{
    // values_ gets the edits' numbers here, but the head is untouched until read_back or store.
    return UpdateData(true);
}

void CTextureParamPage::read_back()
{
    // read_back writes straight into the holder's head, while store writes into the copy that
    // read_values passes in.
    read_controls(holder().head());
}

void CTextureParamPage::store(TextureParams& head)
{
    read_controls(head); // this page keeps no values of its own
}

void CTextureParamPage::read_controls(TextureParams& head)
{
    for (const Number& n : numbers_) {
        double value = 0.0;
        // Parsed from the edit's current text rather than from values_, so it does not depend on
        // an earlier validate.
        if (!parse_float_text(n.edit->text().toStdString(), value))
            continue; // unreadable text keeps the value it had
        // For example, with range 0..1 the text "1.5" stores 1.
        head.values[n.index] = float(std::clamp(value, n.minimum, n.maximum));
    }
    const TextureHost& host = holder().host();
    for (const Colour& c : colours_) {
        const int64_t colour =
            host.get_swatch_color
                ? host.get_swatch_color(host.user, static_cast<QWidget*>(c.button))
                : MODULE_NO_COLOR;
        if (colour == MODULE_NO_COLOR) {
            for (int k = 0; k < 3; ++k) // whole numbers even when no swatch answers
                head.values[c.red + k] = float(colour_byte(head.values[c.red + k]));
            continue;
        }
        const ColorRef ref = ColorRef(colour);
        head.values[c.red] = float(colorref_red(ref));
        head.values[c.red + 1] = float(colorref_green(ref));
        head.values[c.red + 2] = float(colorref_blue(ref));
    }
}

CTexturePageHolder::CTexturePageHolder(const TextureHost& host, const TextureParams& params)
    : host_(host), head_(params)
{
}

CTexturePageHolder::~CTexturePageHolder()
{
    // Deletes pages in reverse order of insertion into pages_.
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it)
        delete *it;
}

CTextureParamPage* CTexturePageHolder::add_page(const QString& title)
{
    // nothrow gives null when allocation fails; the unique_ptr deletes the page if push_back
    // throws.
    std::unique_ptr<CTextureParamPage> page(new (std::nothrow) CTextureParamPage(*this, title));
    if (!page)
        return nullptr;
    pages_.push_back(page.get());
    return page.release();
}

bool CTexturePageHolder::adopt(CTextureModulePage* page)
{
    if (!page)
        return false;
    // Owned from here on, also when the list cannot grow.
    std::unique_ptr<CTextureModulePage> owned(page);
    // If push_back throws, owned deletes the page as the exception leaves.
    pages_.push_back(page);
    owned.release();
    return true;
}

void CTexturePageHolder::set_sheet_order(std::vector<CTextureModulePage*> order)
{
    sheet_order_ = std::move(order);
}

bool CTexturePageHolder::hand_over()
{
    // An empty sheet order means the order the pages were added in.
    const std::vector<CTextureModulePage*>& order = sheet_order_.empty() ? pages_ : sheet_order_;
    std::size_t handed = 0;
    // A page whose record cannot be made (no memory for its title) counts as
    // refused: the sheet never keeps part of the module's pages.
    try {
        // Stops at the first page that is not the holder's or that the host refuses.
        while (handed < order.size() &&
               std::find(pages_.begin(), pages_.end(), order[handed]) != pages_.end() &&
               add_host_page(host_, order[handed]))
            ++handed;
    } catch (const std::exception&) {
    }
    if (handed == order.size())
        return true;
    // Takes pages back in reverse; with 2 of 3 handed over, it removes order[1] and then order[0].
    for (std::size_t k = handed; k-- > 0;)
        remove_host_page(host_, order[k]);
    return false;
}

void CTexturePageHolder::read_values(TextureParams& params)
{
    // Into a copy first: a page that cannot store its values leaves the head
    // and the caller's block as they were.
    TextureParams head = head_;
    for (CTextureModulePage* page : pages_)
        page->store(head);
    // Committed only after every page has stored without throwing.
    head_ = head;
    params = head;
}

int32_t add_host_page(const TextureHost& host, CTextureModulePage* page)
{
    if (!host.add_page || !page)
        return 0;
    // record.title points into this buffer, so the title stays valid only for the add_page call.
    const QByteArray title = page->title().toUtf8();
    TexturePageRecord record{};
    record.title = title.constData();
    record.widget = static_cast<QWidget*>(page);
    record.context = page;
    record.load = page_load;
    record.validate = page_validate;
    record.read_back = page_read_back;
    // The page itself is the key that remove_page is later given.
    return host.add_page(host.user, &record, page);
}

void remove_host_page(const TextureHost& host, CTextureModulePage* page)
{
    if (host.remove_page && page)
        host.remove_page(host.user, page);
}
