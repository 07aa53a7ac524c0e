/*
 * The pages of the attribute sheet that edit one entry: General, the brush and texture Names
 * pages, Wrapping and Usage. Each page builds and watches its widgets in its constructor. In
 * DoDataExchange it copies values between those widgets and the EntryValues in the sheet's model,
 * loading when dx.save() is false and storing otherwise. Browse buttons go through the sheet's
 * AttribServices, or prompt over the object's own lists when a service is absent. Wrapping and
 * Usage share the model's autoAxes setting and remember the value they last loaded or stored, so a
 * changed choice can ask before the brush axes are refitted.
 */
#include "render/ui/attrib_entry_pages.h"

#include "core/kernel/message_sink.h"
#include "core/kernel/prompts.h"
#include "core/kernel/strings.h"
#include "core/model/object.h"
#include "core/model/state.h"
#include "platform/ui/controls/busy_scope.h"
#include "platform/ui/controls/num_edit.h"
#include "platform/video/avi_reader.h"
#include "platform/video/avi_types.h"
#include "render/ui/attrib_sheet.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Adds a labelled line edit to the form, optionally with a button beside it, returned through
// `button`. The label is the edit's buddy, so its mnemonic moves focus to the edit.
QLineEdit* edit_row(QFormLayout* form, const char* label, QWidget* parent, QPushButton** button,
                    const char* buttonText)
{
    auto* edit = new QLineEdit(parent);
    auto* text = new QLabel(label, parent);
    text->setBuddy(edit);
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    if (button) {
        *button = new QPushButton(buttonText, parent);
        row->addWidget(*button);
    }
    form->addRow(text, row);
    return edit;
}

void exchange_name(CDataExchange& dx, QLineEdit* edit, std::string& value)
{
    // The edit's length limit and the exchange's character check use the same limit, so a typed
    // name never exceeds what is stored.
    edit->setMaxLength(17);
    dx.text(edit, value);
    dx.max_chars(edit, value, 17);
}

// The usage captions in radio order, with the column each stands in.
struct UsageButton {
    const char* caption;
    int column;
};
// A radio's index in this table is the value held in e.usage, and usage_code maps that index to a
// usage kind. Columns 0 and 1 sit under the Full RGB and Red Channel Only headings; only Fog
// Length uses column 2.
const UsageButton kUsageButtons[USAGE_COUNT] = {
    {"&Color", 0},       {"&Reflect", 0}, {"&Filter", 0},      {"&Specular", 0},  {"Ambien&t", 0},
    {"Environ&ment", 0}, {"St&encil", 0}, {"&Altitude", 1},    {"&Hardness", 1},  {"Ro&ughness", 1},
    {"Shi&ny", 1},       {"&Bright", 1},  {"Refr. &Index", 1}, {"Fog &Length", 2}};

// One name from a list of named records (subgroups, states), chosen through
// the prompt service; false when cancelled or the list is empty.
template <typename Record>
bool choose_listed_name(const char* prompt, const List& list, std::string& name)
{
    std::vector<std::string> names;
    // The walk stops at the node whose next is null, so that last node is never read as a record.
    // strnlen stops at NAME_MAX_LENGTH when the field has no null within that span.
    for (Node* n = list.head; n->next; n = n->next) {
        const char* field = reinterpret_cast<const Record*>(n)->name;
        names.emplace_back(field, strnlen(field, NAME_MAX_LENGTH));
    }
    if (names.empty())
        return false;
    // The strings stay owned by `names`, so the c_str pointers handed to the prompt remain valid
    // while it runs.
    std::vector<const char*> items;
    for (const std::string& item : names)
        items.push_back(item.c_str());
    const int chosen = ask_choice(prompt, items.data(), int(items.size()), 0);
    // The choice is taken as 1-based, and any result below 1 counts as a cancel. For example, a
    // result of 2 picks names[1].
    if (chosen < 1)
        return false;
    name = names[std::size_t(chosen - 1)];
    return true;
}

// Radio indices into kUsageButtons: Fog Length is its last entry and Stencil its seventh.
constexpr int kFogLengthRadio = 13;
constexpr int kStencilRadio = 6;

} // namespace

// Asks a Yes/No/Cancel question and returns the answer from show_message; the Wrapping and Usage
// pages compare it with ANSWER_YES and ANSWER_CANCEL.
int ask_resize_brush_axes(QWidget* window)
{
    MessageRequest ask;
    ask.window = window;
    ask.text = "Wrapping type changed.  Do you want the\nbrush axes to be automatically resized ?";
    ask.buttons = MESSAGE_YES_NO_CANCEL;
    ask.icon = ICON_QUESTION;
    return show_message(ask);
}

// Every page reads and writes the same EntryValues in the sheet's model, so a value one page
// stores is what another page loads.
EntryValues& CAttribEntryPage::entry() const
{
    return attrib_sheet().model().entry;
}

// --- General -----------------------------------------------------------------

CAttribPage5::CAttribPage5(CAttribSheet& sheet) : CAttribEntryPage(sheet, "General")
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    subgroup = edit_row(form, "&Subgroup", this, &browseSubgroup, "B&rowse");
    tacking = edit_row(form, "&Tacking State", this, &browseState, "Br&owse");
    mix = add_num_field(form, "&Mix/Morph", true, this);
    layout->addLayout(form);
    auto* axes = new QHBoxLayout;
    editAxes = new QPushButton("&Edit Axes", this);
    transformAxes = new QPushButton("&Transform Axes", this);
    axes->addWidget(editAxes);
    axes->addWidget(transformAxes);
    layout->addLayout(axes);
    applyChildren = new QCheckBox("&Apply to Children", this);
    layout->addWidget(applyChildren);
    layout->addStretch(1);
    connect(browseSubgroup, &QPushButton::clicked, this, &CAttribPage5::OnBrowseSubgroup);
    connect(browseState, &QPushButton::clicked, this, &CAttribPage5::OnBrowseState);
    connect(editAxes, &QPushButton::clicked, this, &CAttribPage5::OnEditAxes);
    connect(transformAxes, &QPushButton::clicked, this, &CAttribPage5::OnTransformAxes);
    watch(subgroup);
    watch(tacking);
    watch(mix.edit);
    watch(applyChildren);
}

bool CAttribPage5::OnApply()
{
    attrib_sheet().RequestRebuild();
    return CAttribEntryPage::OnApply();
}

void CAttribPage5::DoDataExchange(CDataExchange& dx)
{
    EntryValues& e = entry();
    DDX_NumEdit(*mix.edit, mix.spin, mix.slider);
    exchange_name(dx, subgroup, e.subgroup);
    exchange_name(dx, tacking, e.tacking);
    dx.check(applyChildren, e.applyChildren);
    DDX_NumEditFloat(dx.save(), *mix.edit, 0, 100, 0.0, 0.01, e.mix);
    // Only on load are the buttons enabled from what the object and services offer: browsing needs
    // a non-empty list, and Transform Axes needs the service.
    if (!dx.save()) {
        const Object* object = attrib_sheet().object();
        const AttribServices& services = attrib_sheet().services();
        browseSubgroup->setEnabled(object && !list_is_empty(&object->subgroups));
        browseState->setEnabled(object && !list_is_empty(&object->states));
        transformAxes->setEnabled(object && bool(services.transformAxes));
    }
}

void CAttribPage5::OnBrowseSubgroup()
{
    AttribServices& services = attrib_sheet().services();
    Object* object = attrib_sheet().object();
    if (!object)
        return;
    std::string name;
    // Without the program's subgroup list, the object's subgroups by name.
    const bool chosen = services.chooseSubgroup
                            ? services.chooseSubgroup(this, object, name)
                            : choose_listed_name<Subgroup>("Subgroup", object->subgroups, name);
    // A choice changes only the edit text and marks the page modified; the entry itself takes the
    // name at the next store.
    if (chosen) {
        subgroup->setText(QString::fromStdString(name));
        SetModified(true);
    }
}

void CAttribPage5::OnBrowseState()
{
    AttribServices& services = attrib_sheet().services();
    Object* object = attrib_sheet().object();
    if (!object)
        return;
    std::string name;
    const bool chosen = services.chooseState ? services.chooseState(this, object, name)
                                             : choose_listed_name<State>("Select Tacking State",
                                                                         object->states, name);
    if (chosen) {
        tacking->setText(QString::fromStdString(name));
        SetModified(true);
    }
}

void CAttribPage5::OnEditAxes()
{
    // busy and pending stay raised after the request is posted, so a second click here returns at
    // once.
    if (busy || pending)
        return;
    ++busy;
    pending = true;
    attrib_sheet().PostEditAxes(0, nullptr);
}

void CAttribPage5::OnTransformAxes()
{
    if (busy)
        return;
    // The guard keeps busy raised while the transform runs, which also makes Edit Axes return at
    // once.
    BusyScope guard(busy);
    if (!attrib_sheet().TransformAxes(this, entry().axes))
        return;
    AttribSheetModel& model = attrib_sheet().model();
    // After a successful transform of a brush entry, automatic fitting is switched off in both the
    // model and the open entry's brush flags. Later wrap or usage changes then ask before
    // refitting.
    if (model.entryMode == ENTRY_BRUSH) {
        model.autoAxes = 0;
        if (model.openEntry)
            model.openEntry->brush.flags &= uint16_t(~BRUSH_AUTO_AXES);
    }
    SetModified(true);
}

// --- Names -------------------------------------------------------------------

CBrushNamesPage::CBrushNamesPage(CAttribSheet& sheet) : CAttribEntryPage(sheet, "Names")
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    label = edit_row(form, "&Label", this, nullptr, nullptr);
    enabled = new QCheckBox("E&nabled", this);
    form->addRow(enabled);
    file = edit_row(form, "&Filename", this, &browse, "&Browse");
    view = new QPushButton("&View Brush", this);
    form->addRow(view);
    maxSequence = add_num_field(form, "Max &Sequence No.", false, this);
    form->addRow(new QLabel("(or AVI Frame No.)", this));
    layout->addLayout(form);
    layout->addStretch(1);
    connect(browse, &QPushButton::clicked, this, &CBrushNamesPage::OnBrowse);
    connect(view, &QPushButton::clicked, this, &CBrushNamesPage::OnView);
    watch(label);
    watch(enabled);
    watch(file);
    watch(maxSequence.edit);
}

void CBrushNamesPage::DoDataExchange(CDataExchange& dx)
{
    EntryValues& e = entry();
    DDX_NumEdit(*maxSequence.edit, maxSequence.spin, nullptr);
    exchange_name(dx, label, e.label);
    dx.check(enabled, e.enabled);
    dx.text(file, e.file);
    DDX_NumEditInt(dx.save(), *maxSequence.edit, 0, MAX_SEQUENCE_NUMBER, e.maxSequence);
    // On load, Browse and View Brush are usable only when the matching service exists.
    if (!dx.save()) {
        const AttribServices& services = attrib_sheet().services();
        browse->setEnabled(bool(services.browseImage));
        view->setEnabled(bool(services.showImage));
    }
}

void CBrushNamesPage::OnBrowse()
{
    AttribServices& services = attrib_sheet().services();
    std::string path = file->text().toStdString();
    std::string title = label->text().toStdString();
    // With no service, or a false result from it, every field stays as it was.
    if (!services.browseImage || !services.browseImage(this, path, title))
        return;
    file->setText(QString::fromStdString(path));
    // The title is cut to the same length the label's exchange allows.
    label->setText(QString::fromStdString(title).left(17));
    // For an AVI file that the reader can open, the frame count becomes the maximum sequence
    // number, clamped to 0 through MAX_SEQUENCE_NUMBER.
    if (is_avi_file(path.c_str())) {
        CAviReader reader;
        if (reader.Open(path.c_str()))
            maxSequence.edit->SetPos(
                int(std::clamp(avi_frame_count(path.c_str()), 0L, long(MAX_SEQUENCE_NUMBER))));
    }
    SetModified(true);
}

void CBrushNamesPage::OnView()
{
    AttribServices& services = attrib_sheet().services();
    const std::string path = file->text().toStdString();
    // An empty path shows nothing.
    if (!path.empty() && services.showImage)
        services.showImage(&attrib_sheet(), path);
}

CTextureNamesPage::CTextureNamesPage(CAttribSheet& sheet) : CAttribEntryPage(sheet, "Names")
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    label = edit_row(form, "&Label", this, nullptr, nullptr);
    enabled = new QCheckBox("E&nabled", this);
    form->addRow(enabled);
    // The module is filled from e.file on load, and being read-only and unwatched it is never
    // stored back. Only the label and the enabled flag are saved.
    module = edit_row(form, "Module", this, nullptr, nullptr);
    module->setReadOnly(true);
    layout->addLayout(form);
    layout->addStretch(1);
    watch(label);
    watch(enabled);
}

void CTextureNamesPage::DoDataExchange(CDataExchange& dx)
{
    EntryValues& e = entry();
    exchange_name(dx, label, e.label);
    dx.check(enabled, e.enabled);
    if (!dx.save())
        module->setText(QString::fromStdString(e.file));
}

// --- Wrapping ----------------------------------------------------------------

CAttribPage7::CAttribPage7(CAttribSheet& sheet) : CAttribEntryPage(sheet, "Wrapping")
{
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("&Wrap Method", this);
    auto* groupLayout = new QVBoxLayout(group);
    // Each radio's position, captured in its lambda, is the value dx.radio exchanges with e.wrap.
    for (const char* text :
         {"&Flat in X and Z", "Cylinder around &X", "Cylinder around &Z", "&Sphere around Z"}) {
        auto* radio = new QRadioButton(text, group);
        groupLayout->addWidget(radio);
        const int index = int(wraps.size());
        connect(radio, &QRadioButton::clicked, this, [this, index] { OnWrap(index); });
        wraps.push_back(radio);
    }
    layout->addWidget(group);
    repeat = new QCheckBox("&Repeat", this);
    mirror = new QCheckBox("&Mirror", this);
    layout->addWidget(repeat);
    layout->addWidget(mirror);
    layout->addStretch(1);
    watch(repeat);
    watch(mirror);
}

void CAttribPage7::OnWrap(int index)
{
    // A sphere wrap unchecks and greys Repeat and Mirror. Any other wrap only enables them again
    // and leaves their check state alone.
    const bool sphere = index == WRAP_SPHERE;
    if (sphere) {
        repeat->setChecked(false);
        mirror->setChecked(false);
    }
    repeat->setEnabled(!sphere);
    mirror->setEnabled(!sphere);
    SetModified(true);
}

void CAttribPage7::DoDataExchange(CDataExchange& dx)
{
    EntryValues& e = entry();
    AttribSheetModel& model = attrib_sheet().model();
    // On load, previousWrap records the stored wrap so that a later store can tell whether the
    // user changed it.
    if (!dx.save()) {
        dx.radio(wraps, e.wrap);
        dx.check(repeat, e.repeat);
        dx.check(mirror, e.mirror);
        repeat->setEnabled(e.wrap != WRAP_SPHERE);
        mirror->setEnabled(e.wrap != WRAP_SPHERE);
        const bool environment = usage_code(e.usage) == USAGE_ENVIRONMENT;
        // An Environment usage greys the first three wraps, leaving only the fourth selectable.
        for (int i = 0; i < 3; ++i)
            wraps[std::size_t(i)]->setEnabled(!environment);
        previousWrap = e.wrap;
        return;
    }
    int wrap = e.wrap;
    dx.radio(wraps, wrap);
    // A changed wrap without automatic axes asks first. Yes turns automatic fitting on, No keeps
    // the axes, and with fitting on the axes are refitted to the new wrap.
    if (wrap != previousWrap) {
        if (!model.autoAxes) {
            const int answer = ask_resize_brush_axes(this);
            if (answer == ANSWER_CANCEL) {
                // Cancel fails the exchange on the chosen radio, or on the first radio when wrap
                // is negative. previousWrap is left unchanged, so the next store asks again.
                dx.fail(wraps[std::size_t(std::max(wrap, 0))], {});
                return;
            }
            if (answer == ANSWER_YES)
                model.autoAxes = 1;
        }
        // Recording the new wrap before refitting means a later store with the same wrap neither
        // asks nor refits.
        previousWrap = wrap;
        if (model.autoAxes && wrap >= 0)
            attrib_sheet().FitBrushAxes(e.axes, wrap);
    }
    e.wrap = wrap;
    dx.check(repeat, e.repeat);
    dx.check(mirror, e.mirror);
}

// --- Usage -------------------------------------------------------------------

CAttribPage8::CAttribPage8(CAttribSheet& sheet) : CAttribEntryPage(sheet, "Usage")
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Full RGB:", this), 0, 0);
    layout->addWidget(new QLabel("Red Channel Only:", this), 0, 1);
    // The headings take row 0 of columns 0 and 1, so their radios start at row 1, while column 2
    // starts at row 0. For example, Fog Length lands at row 0 of column 2, followed by the From/To
    // form at 1, Inverse Video at 2 and Genlock at 3.
    int rows[3] = {1, 1, 0};
    for (int i = 0; i < USAGE_COUNT; ++i) {
        auto* radio = new QRadioButton(kUsageButtons[i].caption, this);
        const int column = kUsageButtons[i].column;
        layout->addWidget(radio, rows[column]++, column);
        connect(radio, &QRadioButton::clicked, this, [this, i] { OnUsage(i); });
        usages.push_back(radio);
    }
    auto* form = new QFormLayout;
    from = new QLineEdit(this);
    to = new QLineEdit(this);
    fromLabel = new QLabel("Fro&m", this);
    toLabel = new QLabel("T&o", this);
    fromLabel->setBuddy(from);
    toLabel->setBuddy(to);
    form->addRow(fromLabel, from);
    form->addRow(toLabel, to);
    layout->addLayout(form, rows[2]++, 2);
    inverse = new QCheckBox("In&verse Video", this);
    genlock = new QCheckBox("Use &Genlock", this);
    layout->addWidget(inverse, rows[2]++, 2);
    layout->addWidget(genlock, rows[2]++, 2);
    watch(inverse);
    watch(genlock);
    watch(from);
    watch(to);
}

void CAttribPage8::EnableFor(int index)
{
    // The labels grey with their boxes, so that a greyed row reads as one.
    for (QWidget* w : {static_cast<QWidget*>(fromLabel), static_cast<QWidget*>(from),
                       static_cast<QWidget*>(toLabel), static_cast<QWidget*>(to)})
        w->setEnabled(index == kFogLengthRadio);
    // Genlock is greyed only for Stencil, while From and To are active only for Fog Length.
    genlock->setEnabled(index != kStencilRadio);
}

void CAttribPage8::OnUsage(int index)
{
    EnableFor(index);
    SetModified(true);
}

void CAttribPage8::DoDataExchange(CDataExchange& dx)
{
    EntryValues& e = entry();
    AttribSheetModel& model = attrib_sheet().model();
    if (!dx.save()) {
        dx.radio(usages, e.usage);
        dx.text(from, e.from);
        dx.text(to, e.to);
        dx.check(inverse, e.inverse);
        dx.check(genlock, e.genlock);
        // On load, the greying follows the stored usage, and previousUsage records it for
        // comparison at the next store.
        EnableFor(e.usage);
        previousUsage = e.usage;
        return;
    }
    int usage = e.usage;
    dx.radio(usages, usage);
    // From and To are read only for Fog Length, through temporaries, so a failed parse leaves
    // e.from and e.to untouched. Accepted values are clamped, so -5 is stored as 0.
    if (usage == kFogLengthRadio) {
        float f = e.from, t = e.to;
        dx.text(from, f);
        dx.text(to, t);
        if (dx.failed())
            return;
        e.from = std::clamp(f, 0.0f, 32767.0f);
        e.to = std::clamp(t, 0.0f, 32767.0f);
    }
    // Choosing Environment forces a sphere wrap. The question is skipped when axes are already
    // automatic or the wrap is already a sphere, and Cancel fails the exchange on the usage radio.
    if (usage_code(usage) == USAGE_ENVIRONMENT && usage != previousUsage) {
        if (!model.autoAxes && e.wrap != WRAP_SPHERE) {
            const int answer = ask_resize_brush_axes(this);
            if (answer == ANSWER_CANCEL) {
                dx.fail(usages[std::size_t(usage)], {});
                return;
            }
            if (answer == ANSWER_YES)
                model.autoAxes = 1;
        }
        previousUsage = usage;
        e.wrap = WRAP_SPHERE;
        // The Wrapping page, when it exists, is updated as if its sphere radio had been clicked.
        // Its previousWrap is set as well, so its own store does not ask again.
        if (CAttribPage7* wrapping = attrib_sheet().wrapping()) {
            wrapping->previousWrap = WRAP_SPHERE;
            wrapping->wraps[WRAP_SPHERE]->setChecked(true);
            wrapping->OnWrap(WRAP_SPHERE);
        }
        if (model.autoAxes)
            attrib_sheet().FitBrushAxes(e.axes, WRAP_SPHERE);
    }
    // Recording the stored usage means storing the same Environment choice again neither asks nor
    // refits.
    previousUsage = usage;
    e.usage = usage;
    dx.check(inverse, e.inverse);
    dx.check(genlock, e.genlock);
}
