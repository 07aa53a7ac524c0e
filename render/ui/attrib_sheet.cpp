/*
 * The sheet keeps its values in model_ and swaps between two page sets: the object pages (Basic to
 * Maps) and the pages of one Maps entry. Pages queue their requests through PostMapProperties and
 * PostEditAxes; OnMapProperties and OnEditAxes check again that the request is pending and the row
 * still holds that entry, and each of their failure paths calls ReleaseRequest. A texture entry
 * loads its module, and the module adds its own pages through host_; CloseModulePages reads those
 * pages back, closes them and brings the object pages back. The rebuild_ flag is set whenever
 * values or pages change, and the preview's idle step takes it; the idle pump runs only while the
 * sheet is shown.
 */
#include "render/ui/attrib_sheet.h"

#include "core/files/object_file.h"
#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/idle.h"
#include "render/modules/texture_loader.h"
#include "render/ui/attrib_entry_pages.h"
#include "render/ui/attrib_maps_page.h"
#include "render/ui/attrib_pages.h"
#include "render/ui/attrib_preview.h"
#include "render/ui/attrib_texture_host.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr const char* kNoMemory = "Not enough memory";
constexpr const char* kObjectFilter = "Object files (*.qob)|*.qob|All Files (*.*)|*.*||";

// Views the entry's raw parameter storage as one TextureParams block; the static_assert keeps the
// two sizes equal so the cast covers exactly the stored bytes.
TextureParams* entry_params(MapEntry* entry)
{
    static_assert(sizeof(TextureParams) == sizeof entry->texture.params,
                  "an entry's parameters are one parameter block");
    return reinterpret_cast<TextureParams*>(entry->texture.params);
}

} // namespace

CAttribTextureHost::CAttribTextureHost(CAttribSheet& sheet)
    : CTexturePageHost(sheet), attrib_(sheet)
{
}

// Module pages go through the sheet's own TryAddPage, so they are counted the same way as the
// sheet's pages.
bool CAttribTextureHost::TryAddPage(CPropertyPage* page)
{
    return attrib_.TryAddPage(page);
}

CAttribSheet::CAttribSheet(AttribServices services, QWidget* parent)
    : CPropertySheet("Attributes", parent), services_(std::move(services))
{
    basic_ = std::make_unique<CAttribPage0>(*this);
    special_ = std::make_unique<CAttribPage1>(*this);
    misc_ = std::make_unique<CAttribPage2>(*this);
    light_ = std::make_unique<CAttribPage3>(*this);
    maps_ = std::make_unique<CAttribPage4>(*this);
    general_ = std::make_unique<CAttribPage5>(*this);
    brushNames_ = std::make_unique<CBrushNamesPage>(*this);
    wrapping_ = std::make_unique<CAttribPage7>(*this);
    usage_ = std::make_unique<CAttribPage8>(*this);
    textureNames_ = std::make_unique<CTextureNamesPage>(*this);
    host_ = std::make_unique<CAttribTextureHost>(*this);
    tabs()->setUsesScrollButtons(true);

    // The preview stands to the right of the tabbed pages.
    preview_ = new CAttribPreviewDlg(*this, this);
    // When the base sheet's layout is a vertical column, the tabs move into a row beside the
    // preview; stretch 1 gives the tabs the spare width, and the row takes the column's first
    // place.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout())) {
        column->removeWidget(tabs());
        auto* row = new QHBoxLayout;
        row->addWidget(tabs(), 1);
        row->addWidget(preview_);
        column->insertLayout(0, row, 1);
    }
    // Each idle call runs one preview step; its result says whether the pump should keep calling.
    idle_ = std::make_unique<IdlePump>([this](long) { return IdleStep(); });
}

CAttribSheet::~CAttribSheet()
{
    // Stopping the pump first keeps IdleStep from running while the sheet is being torn down.
    idle_.reset();
    // The preview's render goes before the pages and the model it reads.
    delete preview_;
    preview_ = nullptr;
    // An open module is closed without saving before the host drops its pages.
    CloseTextureModule(false);
    host_->remove_all_pages();
    // Pages leave the sheet before they are destroyed.
    while (GetPageCount() > 0)
        RemovePage(GetPageCount() - 1);
}

std::vector<CPropertyPage*> CAttribSheet::ObjectPages() const
{
    return {basic_.get(), special_.get(), misc_.get(), light_.get(), maps_.get()};
}

void CAttribSheet::AddObjectPages()
{
    for (CPropertyPage* page : ObjectPages())
        TryAddPage(page);
}

// AddPage gives no result, so the page count shows whether this page was really added.
bool CAttribSheet::TryAddPage(CPropertyPage* page)
{
    const int before = GetPageCount();
    AddPage(page);
    return GetPageCount() == before + 1;
}

void CAttribSheet::RemovePages(const std::vector<CPropertyPage*>& pages)
{
    CPropertyPage* active = GetActivePage();
    for (CPropertyPage* page : pages)
        if (page != active)
            RemovePage(page);
    // Only the non-front pages were removed above; stop here when no page is in front or the front
    // page is not among those to remove.
    if (!active || std::find(pages.begin(), pages.end(), active) == pages.end())
        return;
    // The page in front goes last, and the page that comes forward in its
    // place is not asked whether it may be left: the pages were already
    // accepted (OK, Properties) or their values are being dropped (Cancel).
    RemovePage(active);
}

int CAttribSheet::LoadFromObject(Object* object)
{
    // object_ changes only on success; on failure the sheet keeps its previous object.
    if (!attrib_load_from_object(model_, object))
        return 0;
    object_ = object;
    return 1;
}

int CAttribSheet::LoadValues(const Object* object, int mode)
{
    if (!attrib_load_values(model_, object, mode, this))
        return 0;
    // Only pages in the sheet whose controls exist are refreshed; marking them modified lets Apply
    // write the loaded values back.
    for (CPropertyPage* page : ObjectPages()) {
        if (GetPageIndex(page) >= 0 && page->initialized()) {
            page->UpdateData(false);
            page->SetModified(true);
        }
    }
    return 1;
}

int CAttribSheet::StoreToObject(Object* object, int mode, bool strip)
{
    // While a texture entry's module pages are open, each entry copy takes the values those pages
    // hold now; otherwise the copy keeps its stored parameters.
    const ReadModuleValues read = [this](MapEntry* copy) {
        if (module_ && holder_)
            read_texture_pages(*module_, holder_, *entry_params(copy));
    };
    return attrib_store_to_object(model_, object, mode, strip, read);
}

void CAttribSheet::Open()
{
    rebuild_ = true;
    if (GetPageCount() == 0)
        AddObjectPages();
}

int CAttribSheet::DoModal()
{
    Open();
    return CPropertySheet::DoModal();
}

void CAttribSheet::PostMapProperties(int index, MapEntry* entry)
{
    // Queued so that the request runs after the current event, such as a click inside the page,
    // has returned.
    QMetaObject::invokeMethod(
        this, [this, index, entry] { OnMapProperties(index, entry); }, Qt::QueuedConnection);
}

void CAttribSheet::PostEditAxes(int index, MapEntry* entry)
{
    QMetaObject::invokeMethod(
        this, [this, index, entry] { OnEditAxes(index, entry); }, Qt::QueuedConnection);
}

void CAttribSheet::ReleaseRequest(bool general)
{
    // Picks the flag and count of the Maps or the General page; clearing pending first means a
    // second call does not lower busy again.
    bool& pending = general ? general_->pending : maps_->pending;
    int& busy = general ? general_->busy : maps_->busy;
    if (pending) {
        pending = false;
        --busy;
    }
}

int CAttribSheet::OnMapProperties(int index, MapEntry* entry)
{
    // Without a pending request there is nothing to release, so these cases return at once.
    if (!maps_->pending || index < 0 || !entry)
        return 0;
    auto fail = [this] {
        ReleaseRequest(false);
        return 0;
    };
    // Apply must succeed, Maps must still be in front, and the row must still hold the same entry;
    // otherwise the request is dropped.
    if (!Apply() || GetActivePage() != maps_.get() || map_at(&model_.maps, index) != entry)
        return fail();

    load_entry_values(entry, model_.entry);
    // A nonzero kind is a brush and gets the brush names page; zero is a texture.
    CPropertyPage* names = entry->kind ? static_cast<CPropertyPage*>(brushNames_.get())
                                       : static_cast<CPropertyPage*>(textureNames_.get());
    // If the names page cannot be added, General is taken out again, so the object pages stay as
    // they were.
    if (!TryAddPage(general_.get()))
        return fail();
    if (!TryAddPage(names)) {
        RemovePage(general_.get());
        return fail();
    }
    // The entry pages are added before the object pages leave, so the sheet is never without
    // pages.
    rebuild_ = true;
    RemovePages(ObjectPages());

    model_.openEntry = entry;
    if (!entry->kind) {
        model_.entryMode = ENTRY_TEXTURE;
        model_.autoAxes = 0;
        // A null entry name goes to the loader as an empty string. A failed load is only reported,
        // and the entry still opens with General and Names.
        module_ = load_texture_module(entry->name ? entry->name : "", this, false);
        if (!module_) {
            report_message("failed to load texture module", {}, ICON_NONE, this);
        } else {
            holder_ = open_texture_pages(*module_, *host_, *entry_params(entry));
            // A module whose pages cannot be opened is unloaded again.
            if (!holder_) {
                unload_texture_module(*module_);
                module_.reset();
            }
        }
    } else {
        model_.entryMode = ENTRY_BRUSH;
        model_.autoAxes = (entry->brush.flags & BRUSH_AUTO_AXES) != 0;
        TryAddPage(wrapping_.get());
        TryAddPage(usage_.get());
    }
    // Load and Save stay disabled while an entry is open; page 0 is General, which comes to the
    // front.
    preview_->EnableFileButtons(false);
    SetActivePage(0);
    return 1;
}

void CAttribSheet::CloseTextureModule(bool save)
{
    if (!module_)
        return;
    // The pages' values go into the open entry's parameters only when saving; without save they
    // are dropped.
    if (holder_) {
        if (save && model_.openEntry)
            read_texture_pages(*module_, holder_, *entry_params(model_.openEntry));
        close_texture_pages(*module_, *host_, holder_);
        holder_ = nullptr;
    }
    unload_texture_module(*module_);
    module_.reset();
}

bool CAttribSheet::CloseModulePages(bool save)
{
    if (CPropertyPage* current = GetActivePage()) {
        // OK asks the front page whether it may be left and Cancel whether it may cancel; a
        // refusal keeps the entry open.
        if (!(save ? current->OnKillActive() : current->OnQueryCancel()))
            return false;
    }
    // A snapshot of every page now in the sheet (the entry and module pages), taken before the
    // object pages come back.
    const std::vector<CPropertyPage*> entryPages = [this] {
        std::vector<CPropertyPage*> pages;
        for (int i = 0; i < GetPageCount(); ++i)
            pages.push_back(GetPage(i));
        return pages;
    }();
    for (CPropertyPage* page : entryPages) {
        // Pages that were never shown have no controls to apply or cancel.
        if (!page->initialized())
            continue;
        if (save)
            page->OnApply();
        else
            page->OnCancel();
    }
    // A failed copy only warns; the entry pages still close.
    if (save && model_.openEntry && !copy_entry_values(model_.entry, model_.openEntry))
        report_message(kNoMemory, {}, ICON_WARNING, this);

    AddObjectPages();
    rebuild_ = true;
    RemovePages(entryPages);

    model_.entry = EntryValues{};
    model_.entryMode = ENTRY_NONE;
    // Must run before openEntry is cleared, because saving reads the module pages into that entry.
    CloseTextureModule(save);
    model_.openEntry = nullptr;
    // Asks the Maps page to fill its list again.
    model_.mapsRefill = true;
    ReleaseRequest(false);
    preview_->EnableFileButtons(true);
    SetActivePage(GetPageIndex(maps_.get()));
    return true;
}

int CAttribSheet::OnEditAxes(int index, MapEntry* entry)
{
    // A pending General request is handled first; from General only index 0 without an entry,
    // while an entry is open, fits.
    const bool fromGeneral = general_->pending;
    if (fromGeneral) {
        if (index != 0 || entry || model_.entryMode == ENTRY_NONE)
            return 0;
    } else if (!maps_->pending || index < 0 || !entry) {
        return 0;
    }
    auto fail = [this, fromGeneral] {
        ReleaseRequest(fromGeneral);
        return 0;
    };
    if (!Apply())
        return fail();
    MapEntry* target = fromGeneral ? model_.openEntry : entry;
    if (!target || (!fromGeneral && map_at(&model_.maps, index) != entry))
        return fail();
    model_.openEntry = target;
    // The sheet ends with IDOK and the Edit Axes mark; startPage lets showEvent bring the same tab
    // back when it runs again. FinishEditAxes releases the request later.
    model_.entryMode |= ENTRY_EDIT_AXES;
    model_.startPage = GetActiveIndex();
    done(IDOK);
    return 1;
}

void CAttribSheet::FinishEditAxes(bool changed)
{
    // Read before attrib_finish_edit_axes changes the mode: any mode besides the mark means the
    // round came from the General page.
    const bool fromGeneral = (model_.entryMode & ~ENTRY_EDIT_AXES) != ENTRY_NONE;
    attrib_finish_edit_axes(model_, changed);
    ReleaseRequest(fromGeneral);
    rebuild_ = true;
}

void CAttribSheet::FitBrushAxes(FrameSize& axes, int wrap) const
{
    fit_brush_axes(axes, wrap, model_.bounds);
}

void CAttribSheet::accept()
{
    // buttonBusy_ ignores OK or Cancel while one is still being handled.
    if (buttonBusy_)
        return;
    ++buttonBusy_;
    // With an entry open, OK only leaves the entry pages; the sheet stays open.
    if (model_.entryMode != ENTRY_NONE)
        CloseModulePages(true);
    else
        CPropertySheet::accept();
    --buttonBusy_;
}

void CAttribSheet::reject()
{
    if (buttonBusy_)
        return;
    ++buttonBusy_;
    if (model_.entryMode != ENTRY_NONE)
        CloseModulePages(false);
    else
        CPropertySheet::reject();
    --buttonBusy_;
}

bool CAttribSheet::TakeRebuild()
{
    // Reading clears the flag, so each request gives one rebuild.
    const bool rebuild = rebuild_;
    rebuild_ = false;
    return rebuild;
}

bool CAttribSheet::IdleStep()
{
    if (!preview_)
        return false;
    return preview_->IdleStep(TakeRebuild());
}

void CAttribSheet::showEvent(QShowEvent* event)
{
    // Only when no tab is current and startPage is a nonzero valid index; page 0 is in front
    // anyway.
    if (GetActiveIndex() < 0 && model_.startPage > 0 && model_.startPage < GetPageCount())
        tabs()->setCurrentIndex(model_.startPage);
    CPropertySheet::showEvent(event);
    preview_->EnableFileButtons(model_.entryMode == ENTRY_NONE);
    idle_->start();
}

void CAttribSheet::hideEvent(QHideEvent* event)
{
    idle_->stop();
    CPropertySheet::hideEvent(event);
}

bool CAttribSheet::RunFileDialog(QWidget* parent, FileDialogRequest& request,
                                 std::string* directory)
{
    return run_file_dialog_in(parent, request, directory, services_.fileDialog);
}

bool transform_entry_axes(const AttribServices& services, QWidget* parent, const Object* object,
                          FrameSize& axes)
{
    // The dialog works in world coordinates: the axes go from the object's frame to world and
    // back, and the size passes through unconverted.
    if (!object || !services.transformAxes)
        return false;
    AxisFrame world;
    frame_to_world(&world, &axes.frame, &object->frame);
    Vector size = axes.size;
    if (!services.transformAxes(parent, world, size))
        return false;
    frame_to_local(&axes.frame, &object->frame, &world);
    axes.size = size;
    return true;
}

bool CAttribSheet::TransformAxes(QWidget* parent, FrameSize& axes)
{
    return transform_entry_axes(services_, parent, object_, axes);
}

void CAttribSheet::LoadAttributesFile()
{
    if (model_.entryMode != ENTRY_NONE)
        return;
    FileDialogRequest request;
    request.open = true;
    request.filter = kObjectFilter;
    request.default_ext = "qob";
    request.must_exist = true;
    if (!RunFileDialog(this, request, services_.objectDirectory))
        return;
    List objects;
    list_new(&objects);
    // Only the first object in the file is used; the rest of the list is freed, and an empty file
    // changes nothing.
    if (!load_object_file(request.file_name.c_str(), &objects, this, 0)) {
        free_object_list(&objects, nullptr);
        return;
    }
    Node* first = list_rem_head(&objects);
    free_object_list(&objects, nullptr);
    if (!first)
        return;
    Object* object = node_object(first);
    // The values are copied, then the loaded object is freed; a rebuild is asked for even when the
    // copy fails.
    if (!LoadValues(object, ATTRIB_LOAD_OTHER))
        report_message(kNoMemory, {}, ICON_WARNING, this);
    free_object(object, nullptr);
    rebuild_ = true;
}

void CAttribSheet::SaveAttributesFile()
{
    if (model_.entryMode != ENTRY_NONE)
        return;
    FileDialogRequest request;
    request.open = false;
    request.filter = kObjectFilter;
    request.default_ext = "qob";
    request.overwrite_prompt = true;
    if (!RunFileDialog(this, request, services_.objectDirectory))
        return;
    // The pages in front may hold values not yet taken.
    if (CPropertyPage* page = GetActivePage())
        page->UpdateData(true);
    // A null new object and a failed store both give the memory warning.
    Object* object = new_object();
    if (!object || !StoreToObject(object, STORE_COPY, false)) {
        free_object(object, nullptr);
        report_message(kNoMemory, {}, ICON_WARNING, this);
        return;
    }
    save_object_file(request.file_name.c_str(), object, this, 0);
    free_object(object, nullptr);
}
