/*
 * Builds and runs the AVI File dialog. The constructor lays out the file row, the compressor row
 * with About and Configure, the quality slider, and the key-frame and data-rate rows. OnInitDialog
 * fills the compressor list from the input format. Choosing an encoder re-queries its abilities,
 * and EnableCompressorControls switches rows on and off by those abilities. DoDataExchange moves
 * fields to and from settings and validates them on save. LoadLastSettings, SaveLastSettings and
 * TakeSettings carry the settings between the caller's record, the dialog and the writer.
 */
#include "editors/common/dialogs/avi_options_dlg.h"

#include "platform/ui/file_dialog.h"
#include "platform/video/avi_encoders.h"
#include "platform/video/video_library.h"
#include "render/ui/encoder_dialogs.h"
#include "render/ui/sheet_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr const char* kGreaterThanZero = "Please enter a number greater than zero";

} // namespace

CAviOptionsDlg::CAviOptionsDlg(QWidget* parent)
    : CDialogBase(parent), showAbout(show_avi_encoder_about), runConfigure(configure_avi_encoder)
{
    setWindowTitle("AVI File");
    auto* column = new QVBoxLayout(this);

    const FileNameRow name = labelled_file_name(column, "AVI &Filename", "&Browse", this);
    nameEdit = name.edit;
    browseButton = name.browse;

    auto* compressorCaption = new QLabel("&Compressor", this);
    compressorList = new QComboBox(this);
    compressorCaption->setBuddy(compressorList);
    aboutButton = new QPushButton("&About", this);
    configureButton = new QPushButton("&Configure", this);
    auto* compressorRow = new QHBoxLayout;
    compressorRow->addWidget(compressorList, 1);
    compressorRow->addWidget(aboutButton);
    compressorRow->addWidget(configureButton);
    column->addWidget(compressorCaption);
    column->addLayout(compressorRow);

    qualityRow = labelled_slider(column, "Compression &Quality", "Low", "High", 0, 10000, this);
    // On the 0..10000 range, a page step of 100 moves the quality by one hundredth of the scale.
    qualityRow.slider->setPageStep(100);

    keyFramesCheck = new QCheckBox("&Key Frame Every", this);
    keyFramesEdit = new QLineEdit(this);
    keyFramesLabel = counted_row(column, keyFramesCheck, keyFramesEdit, "&Frames", this);
    dataRateCheck = new QCheckBox("&Data Rate", this);
    dataRateEdit = new QLineEdit(this);
    dataRateLabel = counted_row(column, dataRateCheck, dataRateEdit, "Kb/s&ec", this);
    add_ok_cancel(column);

    // Only the user's choice counts as a change; filling the list does not.
    connect(compressorList, &QComboBox::activated, this, [this] { OnCompressorChanged(); });
    connect(aboutButton, &QPushButton::clicked, this, [this] { OnAbout(); });
    connect(configureButton, &QPushButton::clicked, this, [this] { OnConfigure(); });
    connect(browseButton, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

int CAviOptionsDlg::LoadLastSettings()
{
    // Only a record confirmed at least once replaces the dialog's defaults.
    if (lastSettings && lastSettings->kept)
        settings = *lastSettings;
    return 1;
}

int CAviOptionsDlg::SaveLastSettings()
{
    if (!lastSettings)
        return 1;
    *lastSettings = settings;
    lastSettings->kept = 1;
    return 1;
}

AviFrameSettings CAviOptionsDlg::TakeSettings()
{
    // A moved-from vector is valid but unspecified, so the block is cleared explicitly and no
    // encoder data stays in the dialog.
    AviFrameSettings s = std::move(settings.frame);
    settings.frame.state.clear();
    return s;
}

void CAviOptionsDlg::BuildCompressorList()
{
    compressorList->clear();
    listCount = 0;
    // Without an input format or a bound video library, no encoder can be offered. The list stays
    // empty, and the file, Browse and compressor controls are disabled as well.
    if (!inputFormat || !bind_video_library()) {
        EnableCompressorControls(false);
        return;
    }
    const int encoders = fill_avi_encoder_list(compressorList, *inputFormat, false);
    int selected = -1;
    // If a code appears twice, the last matching index wins.
    for (int i = 0; i < encoders; ++i)
        if (compressorList->itemData(i).toUInt() == settings.frame.compressor)
            selected = i;
    listCount = encoders;
    // When the remembered compressor is not among the encoders, the selection goes to the index
    // just past them, and its code, abilities and settings block are reset. For example, with 3
    // encoders the index is 3 and listCount ends at 4.
    if (selected < 0) {
        selected = listCount;
        settings.frame.compressor = 0;
        settings.flags = settings.hasAbout = settings.hasConfigure = 0;
        settings.frame.state.clear();
    }
    ++listCount;
    compressorList->setCurrentIndex(selected);
    // Range and page step are set again before the remembered quality, so the value is not clamped
    // to an older range.
    qualityRow.slider->setRange(0, 10000);
    qualityRow.slider->setPageStep(100);
    qualityRow.slider->setValue(settings.frame.quality);
    EnableCompressorControls(true);
}

void CAviOptionsDlg::EnableCompressorControls(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(nameEdit), static_cast<QWidget*>(browseButton),
                       static_cast<QWidget*>(compressorList)})
        w->setEnabled(on);
    // Encoder buttons and rows need a chosen encoder as well as the controls being on. Each row
    // follows one ability flag, for example the key-frame row only for a temporal encoder.
    const bool chosen = on && settings.frame.compressor != 0;
    aboutButton->setEnabled(chosen && settings.hasAbout);
    configureButton->setEnabled(chosen && settings.hasConfigure);
    const bool temporal = chosen && (settings.flags & AVI_ENCODER_TEMPORAL);
    const bool crunch = chosen && (settings.flags & AVI_ENCODER_CRUNCH);
    const bool withQuality = chosen && (settings.flags & AVI_ENCODER_QUALITY);
    for (QWidget* w : {static_cast<QWidget*>(keyFramesCheck), static_cast<QWidget*>(keyFramesEdit),
                       static_cast<QWidget*>(keyFramesLabel)})
        w->setEnabled(temporal);
    for (QWidget* w : {static_cast<QWidget*>(dataRateCheck), static_cast<QWidget*>(dataRateEdit),
                       static_cast<QWidget*>(dataRateLabel)})
        w->setEnabled(crunch);
    qualityRow.SetEnabled(withQuality);
}

void CAviOptionsDlg::OnCompressorChanged()
{
    // Everything tied to the previous encoder is reset first. A failed query therefore leaves no
    // abilities, and the encoder rows end disabled.
    settings.frame.state.clear();
    settings.frame.compressor = 0;
    settings.flags = 0;
    settings.hasAbout = 0;
    settings.hasConfigure = 0;
    const int index = compressorList->currentIndex();
    // An index of -1 (nothing selected) keeps compressor 0.
    if (index >= 0)
        settings.frame.compressor = compressorList->itemData(index).toUInt();
    AviEncoderInfo info;
    if (settings.frame.compressor && inputFormat &&
        query_avi_encoder(settings.frame.compressor, *inputFormat, &info)) {
        settings.hasAbout = info.has_about;
        settings.hasConfigure = info.has_configure;
        settings.flags = info.flags;
        if (settings.flags & AVI_ENCODER_TEMPORAL)
            keyFramesEdit->setText(QString::number(info.default_key_frame_rate));
        else
            keyFramesCheck->setChecked(false);
        if (!(settings.flags & AVI_ENCODER_CRUNCH)) {
            dataRateCheck->setChecked(false);
        } else {
            const QString rate = dataRateEdit->text().trimmed();
            // An empty or zero rate is replaced by 300, so the row the encoder enables starts with
            // a usable number.
            if (rate.isEmpty() || rate.toLong() == 0)
                dataRateEdit->setText("300");
        }
        // The slider takes the encoder's own default quality.
        if (settings.flags & AVI_ENCODER_QUALITY)
            qualityRow.slider->setValue(info.default_quality);
    }
    EnableCompressorControls(true);
}

void CAviOptionsDlg::OnAbout()
{
    if (settings.hasAbout && settings.frame.compressor && showAbout)
        showAbout(this, settings.frame.compressor);
}

void CAviOptionsDlg::OnConfigure()
{
    if (!settings.hasConfigure || !settings.frame.compressor || !runConfigure)
        return;
    // Configure edits a copy, so a failed or cancelled configure leaves the stored block
    // unchanged.
    std::vector<uint8_t> edited = settings.frame.state;
    if (runConfigure(this, settings.frame.compressor, edited))
        settings.frame.state = std::move(edited);
}

void CAviOptionsDlg::OnBrowse()
{
    FileDialogRequest request;
    request.open = false;
    request.filter = "AVI files (*.avi)|*.avi|All Files (*.*)|*.*||";
    request.default_ext = "avi";
    request.overwrite_prompt = true;
    // After Cancel the name field keeps its text.
    if (!run_file_dialog_in(this, request, aviDirectory))
        return;
    nameEdit->setText(QString::fromStdString(request.file_name));
}

bool CAviOptionsDlg::OnInitDialog()
{
    // The list is filled, and settings.frame.compressor settled against it, before the base
    // initialisation runs.
    BuildCompressorList();
    return CDialogBase::OnInitDialog();
}

void CAviOptionsDlg::DoDataExchange(CDataExchange& dx)
{
    dx.text(nameEdit, fileName);
    dx.check(keyFramesCheck, settings.frame.keyFramesOn);
    dx.text(keyFramesEdit, settings.frame.keyFrameInterval);
    dx.check(dataRateCheck, settings.frame.dataRateOn);
    dx.text(dataRateEdit, settings.frame.dataRate);
    // When loading into the controls, only the slider is left to set. Everything after this point
    // validates a save.
    if (!dx.save()) {
        qualityRow.slider->setValue(settings.frame.quality);
        return;
    }
    // A field that did not convert stops the later checks.
    if (dx.failed())
        return;
    if (fileName.empty()) {
        dx.fail(nameEdit, "Please specify a filename");
        return;
    }
    // Settings the chosen encoder does not take are switched off.
    if (!(settings.flags & AVI_ENCODER_TEMPORAL))
        settings.frame.keyFramesOn = 0;
    if (settings.frame.keyFramesOn && settings.frame.keyFrameInterval <= 0) {
        dx.fail(keyFramesEdit, kGreaterThanZero);
        return;
    }
    if (!(settings.flags & AVI_ENCODER_CRUNCH))
        settings.frame.dataRateOn = 0;
    if (settings.frame.dataRateOn && settings.frame.dataRate <= 0) {
        dx.fail(dataRateEdit, kGreaterThanZero);
        return;
    }
    // An encoder without a quality setting gets quality 0.
    settings.frame.quality =
        (settings.flags & AVI_ENCODER_QUALITY) ? qualityRow.slider->value() : 0;
}
