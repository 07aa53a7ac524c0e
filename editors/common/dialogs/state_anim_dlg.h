// Dialog 260, "State Animation": a list of an object's states with a frame
// count each ("BEND,12"); Generate AVI draws the object blended from each
// listed state to the next in the editor's perspective pane, one frame per
// idle turn, and writes every picture into an AVI file. Play AVI and Delete
// AVI work on any AVI file. The editor it serves is reached through
// StateAnimHost, so the dialog knows nothing of the editor's insides.
#pragma once

#include "display/offscreen_bitmap.h"
#include "editors/common/dialogs/state_anim_rules.h"
#include "platform/ui/dialog.h"
#include "render/output/avi_frame_writer.h"

#include <memory>
#include <string>

class IdlePump;
class QLabel;
struct AviLastSettings;
class QLineEdit;
class QListWidget;
class QPushButton;

// What the dialog asks of the editor that opened it.
class StateAnimHost {
public:
    virtual ~StateAnimHost() = default;
    // "Select State" on the object's states; false after Cancel.
    virtual bool SelectState(std::string* name) = 0;
    // The picture the captured pane shows now, as 24 bits; false when there
    // is no pane to capture.
    virtual bool CapturePicture(COffscreenBitmap* picture) = 0;
    // Draws the object at state `from`, blended toward `to` by `fraction`.
    virtual void RenderFrame(const std::string& from, const std::string& to, double fraction) = 0;
    // Brings the editor's views back after a run.
    virtual void RestoreViews() = 0;
    // Shows an AVI file in the program's player.
    virtual void PlayAvi(const std::string& fileName) = 0;
    // The remembered "AVI" directory, updated by the file dialogs; may be null.
    virtual std::string* AviDirectory() { return nullptr; }
    // The AVI File dialog's last confirmed settings, kept for the run; may
    // be null.
    virtual AviLastSettings* LastAviSettings() { return nullptr; }
};

class CStateAnimDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CStateAnimDlg(StateAnimHost* host, QWidget* parent = nullptr);
    ~CStateAnimDlg() override;

    void OnAddState();
    void OnRemove();
    void MoveEntry(int up);
    void OnChange();
    void OnGenerateAvi();
    void OnPlayAvi();
    void OnDeleteAvi();
    void OnSelChange();
    // Writes the next frame of a run; what each idle turn does while writing.
    void OnAviStep();
    // Ends a run, keeping the file or deleting it.
    void StopAviWriting(int keep);
    void UpdateButtons();

    std::vector<std::string> Entries() const;
    int Writing() const { return writing_; }
    long Total() const { return total_; }
    const StateAnimPosition& Position() const { return position_; }
    const std::string& AviName() const { return aviName_; }

    int frameCount = 15;

    QListWidget* transitionList;
    QLineEdit* frameCountEdit;
    QLabel* statusLine;
    QPushButton* addButton;
    QPushButton* removeButton;
    QPushButton* moveUpButton;
    QPushButton* moveDownButton;
    QPushButton* changeButton;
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
    // Moves one frame on; false when the run has ended.
    bool AdvanceAndRender();

    StateAnimHost* host_;
    std::unique_ptr<IdlePump> idle_;
    CAviFrameWriter writer_{AVI_RUN_PREVIEW};
    COffscreenBitmap picture_;
    StateAnimPosition position_;
    std::string aviName_;
    long total_ = 0;
    int writing_ = 0;
};
