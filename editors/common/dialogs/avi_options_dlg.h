// Dialog 272, "AVI File": the output file of an animation preview and the
// video encoder with its quality, key-frame interval, data rate and own
// settings. The settings last confirmed are kept for the rest of the run of
// the program (never in the preferences) and offered the next time; the file
// name is not among them.
#pragma once

#include "platform/ui/dialog.h"
#include "platform/video/avi_types.h"
#include "render/output/avi_frame_writer.h"
#include "render/ui/sheet_controls.h"

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The settings last confirmed in the dialog. The application keeps one
// record for the whole run and the dialog's opener hands it in.
struct AviLastSettings {
    int kept = 0;           // 1 once the dialog was confirmed
    AviFrameSettings frame; // what the writer takes
    int flags = 0;          // the chosen encoder's abilities
    int hasAbout = 0;
    int hasConfigure = 0;
};

class CAviOptionsDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CAviOptionsDlg(QWidget* parent = nullptr);

    // The run's last confirmed settings, which Load and Save read and write;
    // null: nothing is remembered.
    AviLastSettings* lastSettings = nullptr;

    // Copies the last confirmed settings in, when there are any; 1.
    int LoadLastSettings();
    // Makes the dialog's settings the last confirmed ones; 1.
    int SaveLastSettings();
    // The settings the writer takes; the encoder's settings block moves out.
    AviFrameSettings TakeSettings();

    void OnCompressorChanged();
    void OnAbout();
    void OnConfigure();
    void OnBrowse();
    void EnableCompressorControls(bool on);

    // The frames' format, set before the run; without it no encoder is
    // offered and the controls stay off.
    const BitmapInfoHeader* inputFormat = nullptr;

    // The settings shown, with the encoder's abilities (kept is unused here).
    AviLastSettings settings;
    std::string fileName;
    int listCount = 0;

    // The remembered "AVI" directory Browse starts in and updates (may be
    // null).
    std::string* aviDirectory = nullptr;
    // The encoder's own About and Configure dialogs; tests put others here.
    void (*showAbout)(QWidget* parent, uint32_t fourcc);
    int (*runConfigure)(QWidget* parent, uint32_t fourcc, std::vector<uint8_t>& state);

    QLineEdit* nameEdit;
    QPushButton* browseButton;
    QComboBox* compressorList;
    LabelledSlider qualityRow; // the quality slider with its three labels
    QPushButton* aboutButton;
    QPushButton* configureButton;
    QCheckBox* keyFramesCheck;
    QLineEdit* keyFramesEdit;
    QLabel* keyFramesLabel;
    QCheckBox* dataRateCheck;
    QLineEdit* dataRateEdit;
    QLabel* dataRateLabel;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void BuildCompressorList();
};
