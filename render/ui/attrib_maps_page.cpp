/*
 * Shows the sheet's working list of maps in a QListWidget, one row per entry with the MapEntry
 * pointer stored under Qt::UserRole, followed by an empty last row. Each handler changes the list
 * widget and the working list in step and then calls Changed to select a row and mark the page
 * modified. The busy counter makes every handler return at once while it is raised. Post raises
 * busy and sets pending and leaves both raised, so the sheet must release them after it opens an
 * entry's pages or axes. Refill rebuilds the rows on load and restores the scroll position and
 * selection that Post saved in the model.
 */
#include "render/ui/attrib_maps_page.h"

#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "platform/ui/controls/busy_scope.h"
#include "platform/video/avi_reader.h"
#include "platform/video/avi_types.h"
#include "render/modules/texture_loader.h"
#include "render/ui/attrib_sheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

namespace {

constexpr const char* kNoMemory = "Not enough memory";

// The empty last row carries no pointer, so it yields null.
MapEntry* row_entry(const QListWidgetItem* item)
{
    return item ? static_cast<MapEntry*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

QString entry_label(const MapEntry* entry)
{
    if (!entry)
        return {};
    // The label is capped at NAME_MAX_LENGTH because the field may lack a terminator.
    const char* label = entry->kind ? entry->brush.label : entry->texture.label;
    return QString::fromUtf8(label, int(strnlen(label, NAME_MAX_LENGTH)));
}

} // namespace

CAttribPage4::CAttribPage4(CAttribSheet& sheet) : CAttribPage(sheet, "Maps")
{
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* label = new QLabel("Select &Map", this);
    list = new QListWidget(this);
    label->setBuddy(list);
    left->addWidget(label);
    left->addWidget(list, 1);
    layout->addLayout(left, 1);
    auto* buttons = new QVBoxLayout;
    auto make = [&](const char* text) {
        auto* b = new QPushButton(text, this);
        buttons->addWidget(b);
        return b;
    };
    addBrush = make("Add &Brush");
    addTexture = make("Add &Texture");
    duplicate = make("D&uplicate");
    moveUp = make("Move &Up");
    moveDown = make("Move &Down");
    properties = make("&Properties");
    viewBrush = make("&View Brush");
    remove = make("&Remove");
    editAxes = make("&Edit Axes");
    xformAxes = make("&Xform Axes");
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(addBrush, &QPushButton::clicked, this, &CAttribPage4::OnAddBrush);
    connect(addTexture, &QPushButton::clicked, this, &CAttribPage4::OnAddTexture);
    connect(duplicate, &QPushButton::clicked, this, &CAttribPage4::OnDuplicate);
    // Move Up and Move Down share OnMove, and a double-click on a row acts as Properties.
    connect(moveUp, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(moveDown, &QPushButton::clicked, this, [this] { OnMove(1); });
    connect(properties, &QPushButton::clicked, this, &CAttribPage4::OnProperties);
    connect(viewBrush, &QPushButton::clicked, this, &CAttribPage4::OnViewBrush);
    connect(remove, &QPushButton::clicked, this, &CAttribPage4::OnRemove);
    connect(editAxes, &QPushButton::clicked, this, &CAttribPage4::OnEditAxes);
    connect(xformAxes, &QPushButton::clicked, this, &CAttribPage4::OnXformAxes);
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnProperties(); });
    connect(list, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
}

bool CAttribPage4::OnApply()
{
    // The rebuild is requested before the base apply runs.
    attrib_sheet().RequestRebuild();
    return CAttribPage::OnApply();
}

void CAttribPage4::DoDataExchange(CDataExchange& dx)
{
    // Only the load direction fills the list. It refills when the model asks for it or when the
    // list has never been filled, since a filled list always holds at least the empty row.
    if (!dx.save() && (attrib_sheet().model().mapsRefill || list->count() == 0))
        Refill();
}

bool CAttribPage4::InsertRow(int index, MapEntry* entry)
{
    // Here count is the number of rows, including the empty one. With two entries and the empty
    // row, index -1 becomes 2 and index 3 fails.
    const int entries = list->count() - 1; // rows before the empty last one
    if (index < 0)
        index = std::max(entries, 0);
    if (index > std::max(entries, 0)) {
        // A failure disables the list, and that also turns off both add buttons through
        // maps_buttons.
        list->setEnabled(false);
        UpdateButtons();
        return false;
    }
    auto* item = new QListWidgetItem(entry_label(entry));
    item->setData(Qt::UserRole, QVariant::fromValue<void*>(entry));
    list->insertItem(index, item);
    return true;
}

void CAttribPage4::Refill()
{
    AttribSheetModel& model = attrib_sheet().model();
    // The empty row is added first, so each InsertRow(-1) lands just before it and the rows keep
    // the list's order.
    model.mapsRefill = false;
    list->clear();
    list->setEnabled(true);
    list->addItem(new QListWidgetItem(QString()));
    for (Node* n = model.maps.head; n->next; n = n->next)
        if (!InsertRow(-1, reinterpret_cast<MapEntry*>(n)))
            break;
    if (model.mapsTop >= 0 && model.mapsTop < list->count())
        list->scrollToItem(list->item(model.mapsTop), QAbstractItemView::PositionAtTop);
    if (model.mapsSelection >= 0 && model.mapsSelection < list->count())
        list->setCurrentRow(model.mapsSelection);
    // The saved top row and selection are reset after use, so they are restored only once per
    // Post.
    model.mapsTop = model.mapsSelection = -1;
    UpdateButtons();
}

int CAttribPage4::SelectedRow() const
{
    const int row = list->currentRow();
    const int entries = list->count() - 1;
    if (row < 0 || row >= entries || !row_entry(list->item(row)))
        return -1;
    return row;
}

void CAttribPage4::UpdateButtons()
{
    const MapsButtons b =
        maps_buttons(&attrib_sheet().model().maps, SelectedRow(), list->isEnabled());
    const AttribServices& services = attrib_sheet().services();
    // Add Brush, View Brush and Xform Axes also need the matching sheet service to be present.
    addBrush->setEnabled(b.addBrush && bool(services.browseImage));
    addTexture->setEnabled(b.addTexture);
    duplicate->setEnabled(b.duplicate);
    moveUp->setEnabled(b.moveUp);
    moveDown->setEnabled(b.moveDown);
    properties->setEnabled(b.properties);
    viewBrush->setEnabled(b.viewBrush && bool(services.showImage));
    remove->setEnabled(b.remove);
    editAxes->setEnabled(b.editAxes);
    xformAxes->setEnabled(b.xformAxes && bool(services.transformAxes));
}

void CAttribPage4::Changed(int row)
{
    list->setCurrentRow(row);
    UpdateButtons();
    SetModified(true);
}

void CAttribPage4::InsertNew(MapEntry* entry)
{
    if (!entry) {
        report_message(kNoMemory, {}, ICON_WARNING, this);
        return;
    }
    List& maps = attrib_sheet().model().maps;
    const int selected = SelectedRow();
    // A new entry goes before the selected entry, or at the end when nothing is selected.
    const int index = selected >= 0 ? selected : map_count(&maps);
    // The widget row is tried first, and on failure the entry is freed without ever being linked,
    // so the widget and the list stay in step.
    if (!InsertRow(index, entry)) {
        free_map(entry);
        return;
    }
    insert_map_at(&maps, entry, index);
    Changed(index);
}

void CAttribPage4::OnAddBrush()
{
    if (busy)
        return;
    BusyScope guard(busy);
    AttribServices& services = attrib_sheet().services();
    std::string path, title;
    if (!services.browseImage || !services.browseImage(this, path, title))
        return;
    long frames = 0;
    // Frames are counted only for an AVI that opens; any other file keeps 0.
    if (is_avi_file(path.c_str())) {
        CAviReader reader;
        if (reader.Open(path.c_str()))
            frames = avi_frame_count(path.c_str());
    }
    InsertNew(new_brush_entry(path, title, frames, attrib_sheet().model().bounds));
}

void CAttribPage4::OnAddTexture()
{
    if (busy)
        return;
    BusyScope guard(busy);
    AttribServices& services = attrib_sheet().services();
    FileDialogRequest request;
    request.open = true;
    request.filter = "Texture Modules (*.qtx)|*.qtx|All Files (*.*)|*.*||";
    request.must_exist = true;
    if (!attrib_sheet().RunFileDialog(this, request, services.textureDirectory))
        return;
    std::unique_ptr<TextureModule> module = load_texture_module(request.file_name, this, false);
    if (!module) {
        report_message("Failed to add new texture", {}, ICON_WARNING, &attrib_sheet());
        return;
    }
    // The module was loaded only for its descriptor.
    MapEntry* entry = new_texture_entry(request.file_name, request.file_title, *module);
    unload_texture_module(*module);
    InsertNew(entry);
}

void CAttribPage4::OnDuplicate()
{
    if (busy)
        return;
    BusyScope guard(busy);
    List& maps = attrib_sheet().model().maps;
    const int row = SelectedRow();
    if (row < 0)
        return;
    MapEntry* copy = copy_map(map_at(&maps, row));
    // A failed InsertRow is also reported as no memory, and the copy is freed before it is linked.
    if (!copy || !InsertRow(row + 1, copy)) {
        free_map(copy);
        report_message(kNoMemory, {}, ICON_WARNING, this);
        return;
    }
    // The copy goes right after the original, in both the widget and the working list.
    insert_map_at(&maps, copy, row + 1);
    Changed(row + 1);
}

void CAttribPage4::OnMove(int delta)
{
    if (busy)
        return;
    BusyScope guard(busy);
    List& maps = attrib_sheet().model().maps;
    const int row = SelectedRow();
    // The working list moves first, and the widget row moves only when that succeeds.
    if (row < 0 || !move_map(&maps, row, delta))
        return;
    QListWidgetItem* item = list->takeItem(row);
    list->insertItem(row + delta, item);
    Changed(row + delta);
}

void CAttribPage4::OnRemove()
{
    if (busy)
        return;
    BusyScope guard(busy);
    List& maps = attrib_sheet().model().maps;
    const int row = SelectedRow();
    if (row < 0)
        return;
    // The row is deleted before its entry is freed. The row then selected is the previous one, or
    // 0.
    delete list->takeItem(row);
    const int next = remove_map_at(&maps, row);
    Changed(next);
}

void CAttribPage4::OnViewBrush()
{
    if (busy)
        return;
    BusyScope guard(busy);
    const int row = SelectedRow();
    const MapEntry* entry = row >= 0 ? map_at(&attrib_sheet().model().maps, row) : nullptr;
    AttribServices& services = attrib_sheet().services();
    // Only a brush with a non-empty file name is shown.
    if (entry && entry->kind && entry->name && entry->name[0] && services.showImage)
        services.showImage(&attrib_sheet(), entry->name);
}

void CAttribPage4::Post(bool axes)
{
    if (busy || pending)
        return;
    const int row = SelectedRow();
    if (row < 0)
        return;
    MapEntry* entry = map_at(&attrib_sheet().model().maps, row);
    AttribSheetModel& model = attrib_sheet().model();
    // The top visible row (-1 when none) and the selection are saved so that Refill can restore
    // them after the sheet's request.
    model.mapsTop = list->indexAt(QPoint(0, 0)).row();
    model.mapsSelection = row;
    // Neither busy nor pending is released here; until the sheet clears them, every handler on
    // this page does nothing.
    ++busy;
    pending = true;
    if (axes)
        attrib_sheet().PostEditAxes(row, entry);
    else
        attrib_sheet().PostMapProperties(row, entry);
}

void CAttribPage4::OnProperties()
{
    Post(false);
}

void CAttribPage4::OnEditAxes()
{
    Post(true);
}

void CAttribPage4::OnXformAxes()
{
    if (busy)
        return;
    BusyScope guard(busy);
    const int row = SelectedRow();
    MapEntry* entry = row >= 0 ? map_at(&attrib_sheet().model().maps, row) : nullptr;
    if (!entry || !attrib_sheet().TransformAxes(this, entry->axes))
        return;
    // After a successful transform, a brush loses BRUSH_AUTO_AXES; a texture has no such bit.
    if (entry->kind)
        entry->brush.flags &= uint16_t(~BRUSH_AUTO_AXES);
    SetModified(true);
}
