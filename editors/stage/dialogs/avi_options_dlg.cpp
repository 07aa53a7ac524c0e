/*
 * Lets the user pick an AVI file name and an encoder with its key-frame, data-rate and quality
 * settings. The constructor builds the controls. OnInitDialog fills the encoder list for
 * inputFormat, OnCompressorChanged refetches the chosen encoder's capabilities, and DoDataExchange
 * moves values between the controls and the members, checking them when saving. avi_last_settings
 * holds one program-wide copy, so LoadLastSettings before a run and SaveLastSettings after it
 * bring back the previous choices. TakeSettings hands over the encoder settings and moves the
 * encoder state out.
 */
#include "editors/stage/dialogs/avi_options_dlg.h"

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

#include <filesystem>

namespace {

constexpr const char* kGreaterThanZero = "Please enter a number greater than zero";

// Gives the folder of a chosen file, used as the next starting folder; "/videos/out.avi" gives
// "/videos".
std::string folder_of(const std::string& path)
{
    return std::filesystem::path(path).parent_path().string();
}

} // namespace

AviLastSettings& avi_last_settings()
{
    // A function-local static: one copy for the whole run of the program, created on first use.
    // LoadLastSettings copies from it only after SaveLastSettings has set kept.
    static AviLastSettings last;
    return last;
}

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
    // On the 0..10000 range, one page step moves the slider by 1%.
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
    const AviLastSettings& last = avi_last_settings();
    // Both the nothing-kept case and the copied case report 1.
    if (!last.kept)
        return 1;
    dataRateOn = last.dataRateOn;
    dataRate = last.dataRate;
    keyFramesOn = last.keyFramesOn;
    keyFrameInterval = last.keyFrameInterval;
    compressor = last.compressor;
    quality = last.quality;
    flags = last.flags;
    hasAbout = last.hasAbout;
    hasConfigure = last.hasConfigure;
    state = last.state;
    return 1;
}

int CAviOptionsDlg::SaveLastSettings()
{
    AviLastSettings& last = avi_last_settings();
    last.kept = 1;
    last.dataRateOn = dataRateOn;
    last.dataRate = dataRate;
    last.keyFramesOn = keyFramesOn;
    last.keyFrameInterval = keyFrameInterval;
    last.compressor = compressor;
    last.quality = quality;
    last.flags = flags;
    last.hasAbout = hasAbout;
    last.hasConfigure = hasConfigure;
    last.state = state;
    return 1;
}

AviFrameSettings CAviOptionsDlg::TakeSettings()
{
    AviFrameSettings s;
    s.compressor = compressor;
    s.quality = quality;
    s.dataRateOn = dataRateOn;
    s.dataRate = dataRate;
    s.keyFramesOn = keyFramesOn;
    s.keyFrameInterval = keyFrameInterval;
    // The encoder state is moved out and then cleared, so the dialog keeps a defined empty state
    // and a second call returns no state.
    s.state = std::move(state);
    state.clear();
    return s;
}

void CAviOptionsDlg::BuildCompressorList()
{
    compressorList->clear();
    listCount = 0;
    // Without an input format, or when the video library cannot be bound, the list stays empty and
    // every control is disabled.
    if (!inputFormat || !bind_video_library()) {
        EnableCompressorControls(false);
        return;
    }
    const int encoders = fill_avi_encoder_list(compressorList, *inputFormat, false);
    int selected = -1;
    // Finds the entry whose item data matches the remembered encoder code; if several match, the
    // last one wins.
    for (int i = 0; i < encoders; ++i)
        if (compressorList->itemData(i).toUInt() == compressor)
            selected = i;
    listCount = encoders;
    // When the remembered encoder is not offered, the index just past the encoders is selected and
    // everything tied to the old encoder is dropped. For example, with 3 encoders and no match,
    // selected becomes 3, and listCount ends as 4.
    if (selected < 0) {
        selected = listCount;
        compressor = 0;
        flags = hasAbout = hasConfigure = 0;
        state.clear();
    }
    ++listCount;
    compressorList->setCurrentIndex(selected);
    // The range is set again before setValue, so the remembered quality lands within 0..10000.
    qualityRow.slider->setRange(0, 10000);
    qualityRow.slider->setPageStep(100);
    qualityRow.slider->setValue(quality);
    EnableCompressorControls(true);
}

void CAviOptionsDlg::EnableCompressorControls(bool on)
{
    // The file name, Browse and the encoder list follow on; the controls below also depend on the
    // chosen encoder.
    for (QWidget* w : {static_cast<QWidget*>(nameEdit), static_cast<QWidget*>(browseButton),
                       static_cast<QWidget*>(compressorList)})
        w->setEnabled(on);
    // A compressor of 0 means no encoder, which disables every encoder-dependent control.
    const bool chosen = on && compressor != 0;
    aboutButton->setEnabled(chosen && hasAbout);
    configureButton->setEnabled(chosen && hasConfigure);
    // Each capability flag enables its own group: temporal for key frames, crunch for data rate,
    // quality for the slider.
    const bool temporal = chosen && (flags & AVI_ENCODER_TEMPORAL);
    const bool crunch = chosen && (flags & AVI_ENCODER_CRUNCH);
    const bool withQuality = chosen && (flags & AVI_ENCODER_QUALITY);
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
    // Choosing an encoder drops the previous encoder's state and capabilities before the new one
    // is queried. If the query fails, compressor stays set but all flags are 0, so About,
    // Configure and the setting groups stay disabled.
    state.clear();
    compressor = 0;
    flags = 0;
    hasAbout = 0;
    hasConfigure = 0;
    const int index = compressorList->currentIndex();
    if (index >= 0)
        compressor = compressorList->itemData(index).toUInt();
    AviEncoderInfo info;
    if (compressor && inputFormat && query_avi_encoder(compressor, *inputFormat, &info)) {
        hasAbout = info.has_about;
        hasConfigure = info.has_configure;
        flags = info.flags;
        if (flags & AVI_ENCODER_TEMPORAL)
            keyFramesEdit->setText(QString::number(info.default_key_frame_rate));
        else
            keyFramesCheck->setChecked(false);
        if (!(flags & AVI_ENCODER_CRUNCH)) {
            dataRateCheck->setChecked(false);
        } else {
            // A data rate the user typed is kept. An empty edit or 0 becomes 300.
            const QString rate = dataRateEdit->text().trimmed();
            if (rate.isEmpty() || rate.toLong() == 0)
                dataRateEdit->setText("300");
        }
        if (flags & AVI_ENCODER_QUALITY)
            qualityRow.slider->setValue(info.default_quality);
    }
    EnableCompressorControls(true);
}

void CAviOptionsDlg::OnAbout()
{
    if (hasAbout && compressor && showAbout)
        showAbout(this, compressor);
}

void CAviOptionsDlg::OnConfigure()
{
    if (!hasConfigure || !compressor || !runConfigure)
        return;
    // Configure works on a copy, and the state is replaced only when runConfigure returns true, so
    // a cancelled configure keeps the old state.
    std::vector<uint8_t> edited = state;
    if (runConfigure(this, compressor, edited))
        state = std::move(edited);
}

void CAviOptionsDlg::OnBrowse()
{
    FileDialogRequest request;
    request.open = false;
    request.filter = "AVI files (*.avi)|*.avi|All Files (*.*)|*.*||";
    request.default_ext = "avi";
    request.overwrite_prompt = true;
    // aviDirectory is optional. When present, the dialog starts there and afterwards remembers the
    // chosen file's folder.
    if (aviDirectory)
        request.initial_dir = *aviDirectory;
    if (!run_file_dialog(this, request))
        return;
    if (aviDirectory)
        *aviDirectory = folder_of(request.file_name);
    nameEdit->setText(QString::fromStdString(request.file_name));
}

bool CAviOptionsDlg::OnInitDialog()
{
    BuildCompressorList();
    return CDialogBase::OnInitDialog();
}

void CAviOptionsDlg::DoDataExchange(CDataExchange& dx)
{
    dx.text(nameEdit, fileName);
    dx.check(keyFramesCheck, keyFramesOn);
    dx.text(keyFramesEdit, keyFrameInterval);
    dx.check(dataRateCheck, dataRateOn);
    dx.text(dataRateEdit, dataRate);
    // When loading, the slider also shows the quality member, and no checks run.
    if (!dx.save()) {
        qualityRow.slider->setValue(quality);
        return;
    }
    // A conversion that already failed stops the checks that follow.
    if (dx.failed())
        return;
    if (fileName.empty()) {
        dx.fail(nameEdit, "Please specify a filename");
        return;
    }
    // Settings the chosen encoder does not take are switched off.
    if (!(flags & AVI_ENCODER_TEMPORAL))
        keyFramesOn = 0;
    // For example, with key frames on and an interval of 0 or less, the dialog refuses with focus
    // on the interval edit.
    if (keyFramesOn && keyFrameInterval <= 0) {
        dx.fail(keyFramesEdit, kGreaterThanZero);
        return;
    }
    if (!(flags & AVI_ENCODER_CRUNCH))
        dataRateOn = 0;
    if (dataRateOn && dataRate <= 0) {
        dx.fail(dataRateEdit, kGreaterThanZero);
        return;
    }
    // Quality is kept only when the encoder takes it; otherwise it is stored as 0.
    quality = (flags & AVI_ENCODER_QUALITY) ? qualityRow.slider->value() : 0;
}
