/*
 * Builds the Render Setup sheet: Frames, General, Image Files, AVI File, Time Effects, Anti-Alias
 * and Options, all editing one RenderSheetValues record held by the sheet. Frames keeps a list of
 * range texts that turns into values.ranges on save. Image Files and AVI File check their names
 * and counts and remember the folders chosen in their Browse dialogs. The sheet copies the
 * remembered record at construction, attaches its pages only during DoModal, and writes the record
 * back on OK. accept keeps the sheet open until Apply succeeds and the ranges yield at least one
 * frame.
 */
#include "render/ui/render_sheet.h"

#include "core/kernel/message_sink.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/file_dialog.h"
#include "platform/video/avi_encoders.h"
#include "render/driver/frame_passes.h"
#include "render/ui/avi_page_rules.h"
#include "render/ui/encoder_dialogs.h"
#include "render/ui/render_pages.h"
#include "render/ui/sheet_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// v starts at 0, and the long result is narrowed to int. *ok reports whether parse_int_text
// accepted the text.
int int_of(QLineEdit* edit, bool* ok)
{
    long v = 0;
    *ok = parse_int_text(edit->text().toStdString(), v);
    return int(v);
}

// Every page message here goes out as a warning over the given window.
void tell(QWidget* parent, const std::string& text)
{
    report_message(text, {}, ICON_WARNING, parent);
}

// Returns the text before the last '/'. For example, "out/a/f.avi" gives "out/a", while "f.avi"
// and "/f.avi" both give an empty string.
std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

// --- Frames ---------------------------------------------------------------

CRenderPage0::CRenderPage0(RenderSheetValues* values, int frameCount, QWidget* parent)
    : CPropertyPage("Frames", parent), values_(values), frameCount_(frameCount)
{
    // The list is on the left; the From/To/Step edits and the Add, Remove, Move Up and Move Down
    // buttons are on the right. Changing the list row copies that row into the edits, then
    // refreshes the buttons.
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* listLabel = new QLabel("Fra&mes", this);
    list = new QListWidget(this);
    listLabel->setBuddy(list);
    left->addWidget(listLabel);
    left->addWidget(list);
    layout->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    from = labelled_edit(form, "&From", this);
    to = labelled_edit(form, "&To", this);
    step = labelled_edit(form, "&Step", this);
    right->addLayout(form);
    add = new QPushButton("&Add", this);
    remove = new QPushButton("&Remove", this);
    up = new QPushButton("Move &Up", this);
    down = new QPushButton("Move Do&wn", this);
    for (QPushButton* b : {add, remove, up, down})
        right->addWidget(b);
    right->addStretch(1);
    layout->addLayout(right);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(up, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(down, &QPushButton::clicked, this, [this] { OnMove(1); });
    connect(list, &QListWidget::currentRowChanged, this, [this] {
        OnSelect();
        UpdateButtons();
    });
}

bool CRenderPage0::OnInitDialog()
{
    // The From/To/Step edits are not part of DoDataExchange, so they get their defaults here: the
    // whole clip, 1 to frameCount_ in steps of 1.
    const bool ok = CPropertyPage::OnInitDialog();
    from->setText("1");
    to->setText(QString::number(frameCount_));
    step->setText("1");
    UpdateButtons();
    return ok;
}

void CRenderPage0::DoDataExchange(CDataExchange& dx)
{
    // Loading rebuilds the list from values_->ranges, one row of frame_range_text per range.
    if (!dx.save()) {
        list->clear();
        for (const FrameRange& r : values_->ranges)
            list->addItem(QString::fromStdString(frame_range_text(r)));
        return;
    }
    // Saving replaces the ranges with the rows as listed, in list order. A row that
    // parse_frame_range rejects is dropped rather than failing the exchange.
    values_->ranges.clear();
    for (int i = 0; i < list->count(); ++i) {
        FrameRange r;
        if (parse_frame_range(list->item(i)->text().toStdString(), &r))
            values_->ranges.push_back(r);
    }
}

void CRenderPage0::OnSelect()
{
    FrameRange r;
    QListWidgetItem* item = list->currentItem();
    // Does nothing when no row is current or its text does not parse, so the edits keep what the
    // user typed.
    if (!item || !parse_frame_range(item->text().toStdString(), &r))
        return;
    from->setText(QString::number(r.first));
    to->setText(QString::number(r.last));
    step->setText(QString::number(r.step));
}

void CRenderPage0::OnAdd()
{
    QLineEdit* edits[3] = {from, to, step};
    int v[3] = {};
    // From, To and Step are checked in that order. The first bad one gets the message, focus and a
    // full selection, and nothing is added.
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        v[i] = int_of(edits[i], &ok);
        // Each value, the step included, must be a whole number in 1..frameCount_. With 30 frames,
        // From 5, To 40 and Step 1 stops at To.
        if (!ok || v[i] < 1 || v[i] > frameCount_) {
            tell(this, frame_range_message(frameCount_));
            edits[i]->setFocus();
            edits[i]->selectAll();
            return;
        }
    }
    const FrameRange r{v[0], v[1], v[2]};
    // The new row goes just below the current row, or at the top when none is current. With row 2
    // current, it lands at row 3 and becomes current.
    const int row = list->currentRow() < 0 ? 0 : list->currentRow() + 1;
    list->insertItem(row, QString::fromStdString(frame_range_text(r)));
    list->setCurrentRow(row);
    UpdateButtons();
}

void CRenderPage0::OnRemove()
{
    const int row = list->currentRow();
    if (row < 0)
        return;
    // takeItem hands the item to the caller, so it is deleted here.
    delete list->takeItem(row);
    UpdateButtons();
}

void CRenderPage0::OnMove(int by)
{
    const int row = list->currentRow();
    const int target = row + by;
    // Moves beyond either end are ignored. With 3 rows and row 2 current, Move Down aims at 3,
    // which is not below 3, so nothing moves.
    if (row < 0 || target < 0 || target >= list->count())
        return;
    QListWidgetItem* item = list->takeItem(row);
    list->insertItem(target, item);
    list->setCurrentRow(target);
    UpdateButtons();
}

// Add is always available. Remove needs a current row, Up needs one below the top, and Down needs
// one above the last.
void CRenderPage0::UpdateButtons()
{
    const int row = list->currentRow();
    add->setEnabled(true);
    remove->setEnabled(row >= 0);
    up->setEnabled(row > 0);
    down->setEnabled(row >= 0 && row < list->count() - 1);
}

// --- Image Files -------------------------------------------------------------

CRenderPage1::CRenderPage1(RenderSheetValues* values, QWidget* parent)
    : CPropertyPage("Image Files", parent), values_(values)
{
    // Save, Skip, the name row with Browse, the type combo and the quality row. The Save checkbox
    // and the type combo both drive UpdateEnable.
    auto* layout = new QVBoxLayout(this);
    save = new QCheckBox("Save &Image Files", this);
    skip = new QCheckBox("Skip/Use &Existing Files", this);
    layout->addWidget(save);
    layout->addWidget(skip);
    const FileNameRow file = labelled_file_name(layout, "File&name(s)", "&Browse", this);
    name = file.edit;
    browse = file.browse;
    type = image_type_box(layout, this);
    qualityRow = labelled_slider(layout, "Compressed Image &Quality", "Low", "High",
                                 QUALITY_SLIDER_MIN, QUALITY_SLIDER_MAX, this);
    quality = qualityRow.slider;
    quality->setPageStep(QUALITY_SLIDER_PAGE);
    layout->addStretch(1);
    connect(save, &QCheckBox::toggled, this, [this] { UpdateEnable(); });
    connect(type, &QComboBox::currentIndexChanged, this, [this] { UpdateEnable(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

// The Skip checkbox is never greyed here; only the name, Browse and type follow Save.
void CRenderPage1::UpdateEnable()
{
    const bool on = save->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(name), static_cast<QWidget*>(browse), static_cast<QWidget*>(type)})
        w->setEnabled(on);
    // Quality needs Save on, a selected type, and a type that image_type_compressed accepts.
    qualityRow.SetEnabled(on && type->currentIndex() >= 0 &&
                          image_type_compressed(type->currentData().toInt()));
}

void CRenderPage1::DoDataExchange(CDataExchange& dx)
{
    dx.check(save, values_->saveImages);
    dx.check(skip, values_->skipExisting);
    dx.text(name, values_->imageName);
    // Loading also places the type combo and the quality slider, which have no direct dx call,
    // then refreshes what is enabled.
    if (!dx.save()) {
        type->setCurrentIndex(image_file_type_index(values_->imageFormat));
        quality->setValue(slider_of_quality(values_->imageQuality));
        UpdateEnable();
        return;
    }
    if (dx.failed())
        return;
    // The name is checked only during OnApply, so other saves store the name unchecked. A message
    // from check_image_files_page fails the exchange at the name edit.
    if (checkName_) {
        if (const char* message = check_image_files_page(*values_)) {
            dx.fail(name, message);
            return;
        }
        // The edit is refreshed from imageName after the check, so whatever the check leaves in
        // the record is what the user sees.
        name->setText(QString::fromStdString(values_->imageName));
    }
    if (type->currentIndex() >= 0)
        values_->imageFormat = type->currentData().toInt();
    values_->imageQuality = quality_of_slider(quality->value());
}

// checkName_ is set only for this one UpdateData call. The base OnApply runs only when that save
// succeeded.
bool CRenderPage1::OnApply()
{
    checkName_ = true;
    const bool ok = UpdateData(true);
    checkName_ = false;
    return ok && CPropertyPage::OnApply();
}

void CRenderPage1::OnBrowse()
{
    FileDialogRequest request;
    request.open = false;
    request.filter = image_file_filter();
    // With no type selected, the first type is used. The filter index counts from 1, so index 3
    // becomes filter 4.
    const int index = type->currentIndex() < 0 ? 0 : type->currentIndex();
    request.filter_index = index + 1;
    request.default_ext = image_default_extension(image_file_types()[index].pattern);
    if (imageDirectory)
        request.initial_dir = *imageDirectory;
    if (!run_file_dialog(this, request))
        return;
    // A chosen path with no '/' sets the remembered folder to an empty string.
    if (imageDirectory)
        *imageDirectory = folder_of(request.file_name);
    // A filter index from the dialog that differs from the combo and lies in
    // 1..IMAGE_FILE_TYPE_COUNT switches the combo. Through its signal, that also re-runs
    // UpdateEnable.
    if (request.filter_index - 1 != index && request.filter_index >= 1 &&
        request.filter_index <= IMAGE_FILE_TYPE_COUNT)
        type->setCurrentIndex(request.filter_index - 1);
    name->setText(QString::fromStdString(request.file_name));
}

// --- AVI File ------------------------------------------------------------------

CRenderPage2::CRenderPage2(RenderSheetValues* values, QWidget* parent)
    : CPropertyPage("AVI File", parent), values_(values)
{
    // Generate, the name row, the compressor combo with About and Configure, the quality slider,
    // and two counted rows for key frames and data rate. Generate and the combo drive
    // UpdateEnable.
    auto* layout = new QVBoxLayout(this);
    generate = new QCheckBox("&Generate AVI file", this);
    layout->addWidget(generate);
    const FileNameRow file = labelled_file_name(layout, "AVI &Filename", "&Browse", this);
    name = file.edit;
    browse = file.browse;
    auto* compressorLabel = new QLabel("&Compressor", this);
    compressor = new QComboBox(this);
    compressorLabel->setBuddy(compressor);
    about = new QPushButton("&About", this);
    configure = new QPushButton("C&onfigure", this);
    auto* crow = new QHBoxLayout;
    crow->addWidget(compressor, 1);
    crow->addWidget(about);
    crow->addWidget(configure);
    layout->addWidget(compressorLabel);
    layout->addLayout(crow);
    // AVI quality runs 0..10000 and is exchanged as the raw slider value.
    qualityRow = labelled_slider(layout, "Compression &Quality", "Low", "High", 0, 10000, this);
    quality = qualityRow.slider;
    // "Key Frame Every" n "Frames", "Data Rate" n "Kb/sec".
    keyFrameOn = new QCheckBox("&Key Frame Every", this);
    keyFrames = new QLineEdit(this);
    // counted_row lays out checkbox, edit and unit label on one row and returns the unit label,
    // which UpdateEnable greys with the other two.
    keyFramesUnit = counted_row(layout, keyFrameOn, keyFrames, "&Frames", this);
    dataRateOn = new QCheckBox("&Data Rate", this);
    dataRate = new QLineEdit(this);
    dataRateUnit = counted_row(layout, dataRateOn, dataRate, "Kb/s&ec", this);
    layout->addStretch(1);
    connect(generate, &QCheckBox::toggled, this, [this] { UpdateEnable(); });
    connect(compressor, &QComboBox::currentIndexChanged, this, [this] { UpdateEnable(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    // The encoders' own dialogs unless the owner supplies others.
    showAbout = show_avi_encoder_about;
    runConfigure = configure_avi_encoder;
    // The combo's data is the encoder code passed to the About handler. Nothing happens when the
    // handler has been cleared.
    connect(about, &QPushButton::clicked, this, [this] {
        if (showAbout)
            showAbout(this, compressor->currentData().toUInt());
    });
    // Configure receives the same code plus state_. state_ is the value DoDataExchange stores into
    // compressorState on save.
    connect(configure, &QPushButton::clicked, this, [this] {
        if (runConfigure)
            runConfigure(this, compressor->currentData().toUInt(), state_);
    });
}

bool CRenderPage2::OnInitDialog()
{
    // Full frames first, then every encoder that takes the render's frames.
    compressor->clear();
    // The input describes 24-bit, single-plane frames of the width and height in values_->general
    // at the time this runs. Unsaved edits on the General page are not included.
    BitmapInfoHeader input{};
    input.biSize = sizeof input;
    input.biWidth = values_->general.width;
    input.biHeight = values_->general.height;
    input.biPlanes = 1;
    input.biBitCount = 24;
    // DoDataExchange selects the compressor with findData, so the list has to be filled before the
    // exchange runs.
    fill_avi_encoder_list(compressor, input, true);
    // Starts from the stored encoder state, so a cancelled sheet leaves compressorState untouched.
    state_ = values_->compressorState;
    return CPropertyPage::OnInitDialog();
}

void CRenderPage2::UpdateEnable()
{
    const uint32_t code = compressor->currentData().toUInt();
    AviEncoderInfo info;
    BitmapInfoHeader input{};
    input.biSize = sizeof input;
    input.biWidth = values_->general.width;
    input.biHeight = values_->general.height;
    input.biPlanes = 1;
    input.biBitCount = 24;
    // A zero code skips the query and counts as unknown, as does a failed query. avi_page_enable
    // then gets a null info.
    const bool known = code != 0 && query_avi_encoder(code, input, &info);
    // One rule decides each group's enabled state from the Generate checkbox and what the encoder
    // reports.
    const AviPageEnable enable = avi_page_enable(generate->isChecked(), known ? &info : nullptr);
    for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(browse),
                       static_cast<QWidget*>(compressor)})
        w->setEnabled(enable.nameAndCompressor);
    about->setEnabled(enable.about);
    configure->setEnabled(enable.configure);
    qualityRow.SetEnabled(enable.quality);
    for (QWidget* w : {static_cast<QWidget*>(keyFrameOn), static_cast<QWidget*>(keyFrames),
                       static_cast<QWidget*>(keyFramesUnit)})
        w->setEnabled(enable.keyFrames);
    for (QWidget* w : {static_cast<QWidget*>(dataRateOn), static_cast<QWidget*>(dataRate),
                       static_cast<QWidget*>(dataRateUnit)})
        w->setEnabled(enable.dataRate);
}

void CRenderPage2::DoDataExchange(CDataExchange& dx)
{
    dx.check(generate, values_->makeAvi);
    dx.text(name, values_->aviName);
    dx.slider(quality, values_->aviQuality);
    dx.check(keyFrameOn, values_->keyFrameOn);
    dx.text(keyFrames, values_->keyFrames);
    dx.check(dataRateOn, values_->dataRateOn);
    dx.text(dataRate, values_->dataRate);
    if (!dx.save()) {
        const int index = compressor->findData(values_->compressor);
        // A stored code that is not in the list falls back to the first entry.
        compressor->setCurrentIndex(index < 0 ? 0 : index);
        UpdateEnable();
        return;
    }
    if (dx.failed())
        return;
    // The code and state are stored only after a successful save of the plain fields.
    values_->compressor = compressor->currentData().toUInt();
    values_->compressorState = state_;
    // A count the compressor does not take is greyed: it cannot keep the
    // sheet open.
    RenderSheetValues checked = *values_;
    // Only the copy is changed. The record still keeps the user's checkbox for a greyed count.
    checked.keyFrameOn = keyFrames->isEnabled() ? checked.keyFrameOn : 0;
    checked.dataRateOn = dataRate->isEnabled() ? checked.dataRateOn : 0;
    if (const char* message = check_avi_page(checked)) {
        // The failing field is chosen in this order: an empty name goes to the name, then a bad
        // key frame count goes to Key Frames, and anything else goes to Data Rate. With a name,
        // key frames on and a count of 0, the Key Frames edit gets focus.
        QLineEdit* at = checked.aviName.empty()                          ? name
                        : (checked.keyFrameOn && checked.keyFrames <= 0) ? keyFrames
                                                                         : dataRate;
        dx.fail(at, message);
    }
}

void CRenderPage2::OnBrowse()
{
    FileDialogRequest request;
    request.open = false;
    // The filter lists AVI files first, so an extension-less name gets ".avi" through default_ext.
    request.filter = "AVI files (*.avi)|*.avi|All Files (*.*)|*.*||";
    request.default_ext = "avi";
    if (aviDirectory)
        request.initial_dir = *aviDirectory;
    if (!run_file_dialog(this, request))
        return;
    // As on the Image Files page, a path with no '/' leaves an empty folder.
    if (aviDirectory)
        *aviDirectory = folder_of(request.file_name);
    name->setText(QString::fromStdString(request.file_name));
}

// --- Time Effects ----------------------------------------------------------------

CRenderPage3::CRenderPage3(RenderSheetValues* values, QWidget* parent)
    : CPropertyPage("Time Effects", parent), values_(values)
{
    auto* layout = new QVBoxLayout(this);
    auto* fieldBox = new QGroupBox("Field Rendering", this);
    auto* fieldLayout = new QVBoxLayout(fieldBox);
    fields = new QCheckBox("&Field Render Images", fieldBox);
    reverse = new QCheckBox("&Reverse Fields (top line 2nd in time)", fieldBox);
    fieldLayout->addWidget(fields);
    fieldLayout->addWidget(reverse);
    layout->addWidget(fieldBox);
    auto* blurBox = new QGroupBox("Motion Blur", this);
    auto* form = new QFormLayout(blurBox);
    extraFrames = add_num_field(form, "&Number of Extra Frames", false, blurBox);
    shutter = new QSlider(Qt::Horizontal, blurBox);
    // Shutter time runs 0..100 and is exchanged as the raw slider value.
    shutter->setRange(0, 100);
    form->addRow("Shutter &Time", shutter);
    layout->addWidget(blurBox);
    layout->addStretch(1);
}

void CRenderPage3::DoDataExchange(CDataExchange& dx)
{
    dx.check(fields, values_->fields);
    dx.check(reverse, values_->reverseFields);
    // The extra-frame count is exchanged with 0 and MAX_BLUR_IMAGES passed along.
    exchange_num_field(dx, extraFrames, 0, MAX_BLUR_IMAGES, values_->blurImages);
    dx.slider(shutter, values_->shutter);
}

// --- The sheet ---------------------------------------------------------------------

CRenderSheet::CRenderSheet(RenderSheetValues* remembered, int frameCount, QWidget* parent)
    : CPropertySheet("Render Setup", parent, false), remembered_(remembered)
{
    // A null or not-yet-valid remembered record leaves values at its defaults.
    if (remembered_ && remembered_->valid)
        values = *remembered_;
    // Each page points into values or values.general, and the unique_ptr members keep the pages no
    // longer than the sheet.
    frames = std::make_unique<CRenderPage0>(&values, frameCount);
    general = std::make_unique<CRenderPage4>(&values.general);
    imageFiles = std::make_unique<CRenderPage1>(&values);
    aviFile = std::make_unique<CRenderPage2>(&values);
    timeEffects = std::make_unique<CRenderPage3>(&values);
    antiAlias = std::make_unique<CRenderPage5>(&values.general);
    options = std::make_unique<CRenderPage6>(&values.general);
}

CRenderSheet::~CRenderSheet()
{
    // Pages are detached before the members delete them, so the base sheet holds no pointer to a
    // deleted page.
    while (GetPageCount() > 0)
        RemovePage(0);
}

void CRenderSheet::accept()
{
    // Apply runs every page's save and checks. Any failure keeps the sheet open on that page's
    // message.
    if (!Apply())
        return;
    // values.ranges is checked as the Frames page left it after Apply.
    if (frames_of_ranges(values.ranges).empty()) {
        // Nothing to render: say so and let the user add frames.
        report_message(kNoFramesToRender, {}, ICON_WARNING, this);
        // The sheet stays open with the Frames page shown and focus on Add.
        SetActivePage(GetPageIndex(frames.get()));
        frames->add->setFocus();
        return;
    }
    // Closes with OK only after both checks pass, and DoModal then returns IDOK.
    done(IDOK);
}

int CRenderSheet::DoModal()
{
    // The pages are attached on every run in a fixed order and detached after it.
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{
             frames.get(), general.get(), imageFiles.get(), aviFile.get(), timeEffects.get(),
             antiAlias.get(), options.get()})
        AddPage(page);
    const int result = CPropertySheet::DoModal();
    // Detaching here lets DoModal run again on the same sheet, and lets the destructor find
    // nothing left to remove.
    while (GetPageCount() > 0)
        RemovePage(0);
    // On OK the whole record, marked valid, becomes the remembered one. A cancel leaves it as it
    // was.
    if (result == int(IDOK) && remembered_) {
        values.valid = true;
        *remembered_ = values;
    }
    return result;
}
