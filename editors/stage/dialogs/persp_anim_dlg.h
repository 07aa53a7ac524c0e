// Dialog 259, "Persp. View Animation": an ordered list of frame ranges, each
// with a step (a range may run downwards); Generate AVI shows the stage at
// every listed frame in the editor's perspective pane, as the editor draws
// it, one frame per idle turn, and writes each picture into an AVI file.
// Play AVI and Delete AVI work on any AVI file. The Stage editor is reached
// through PerspAnimHost.
#pragma once

#include "display/offscreen_bitmap.h"
#include "editors/common/dialogs/avi_options_dlg.h"
#include "editors/stage/dialogs/persp_anim_rules.h"
#include "platform/ui/dialog.h"
#include "render/output/avi_frame_writer.h"

#include <memory>
#include <string>
#include <vector>

class IdlePump;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// What the dialog asks of the Stage editor.
class PerspAnimHost {
public:
    virtual ~PerspAnimHost() = default;
    // The frame shown when the dialog opened.
    virtual int CurrentFrame() = 0;
    // Builds and draws the frame in the perspective pane, telling its
    // messages over `owner`; false when the frame could not be built.
    virtual bool ShowFrame(int frame, QWidget* owner) = 0;
    // The picture the perspective pane shows now, as 24 bits; false when
    // there is no pane to capture.
    virtual bool CapturePicture(COffscreenBitmap* picture) = 0;
    // Brings back the frame the editor showed before the run.
    virtual void RestoreFrame(int frame, QWidget* owner) = 0;
    virtual void PlayAvi(const std::string& fileName) = 0;
    // The remembered "AVI" directory, updated by the file dialogs; may be null.
    virtual std::string* AviDirectory() { return nullptr; }
    // The AVI File dialog's last confirmed settings, kept for the run; may
    // be null.
    virtual AviLastSettings* LastAviSettings() { return nullptr; }
};

class CPerspAnimDlg : public CDialogBase {
    Q_OBJECT
public:
    // frameCount and looping are the project's.
    CPerspAnimDlg(PerspAnimHost* host, int frameCount, int looping, QWidget* parent = nullptr);
    ~CPerspAnimDlg() override;

    int from = 1;
    int to = 1;
    int step = 1;
    int maxFrame = 1;
    int noPlayback = 0;

    void OnSelChange();
    void OnAdd();
    void OnRemove();
    void MoveEntry(int up);
    void OnGenerateAvi();
    void OnPlayAvi();
    void OnDeleteAvi();
    // Records the next frame; what each idle turn does while busy.
    void OnFrameStep();
    // Ends a recording, keeping the file or deleting it.
    void StopRecording(int keep);
    void UpdateButtons();

    std::vector<std::string> Entries() const;
    int Busy() const { return busy_; }
    long Total() const { return total_; }
    long Written() const { return written_; }
    const std::string& AviName() const { return aviName_; }

    QLineEdit* fromEdit;
    QLineEdit* toEdit;
    QLineEdit* stepEdit;
    QListWidget* rangeList;
    QLabel* statusLine;
    QPushButton* addButton;
    QPushButton* removeButton;
    QPushButton* moveUpButton;
    QPushButton* moveDownButton;
    QPushButton* generateButton;
    QPushButton* playButton;
    QPushButton* deleteButton;
    QPushButton* cancelButton;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    // The host's remembered "AVI" directory, or null.
    std::string* AviDirectory() { return host_ ? host_->AviDirectory() : nullptr; }

    PerspAnimHost* host_;
    std::unique_ptr<IdlePump> idle_;
    CAviFrameWriter writer_{AVI_RUN_PREVIEW};
    COffscreenBitmap picture_;
    PerspAnimPosition position_;
    std::string aviName_;
    long total_ = 0;
    long written_ = 0;
    int savedFrame_ = 0;
    int busy_ = 0;
    int inStep_ = 0;
};
