/*
 * Runs the State Animation dialog, which edits a list of "state,count" entries and makes an AVI
 * from them. The list buttons insert, remove, move and re-count entries through helpers in
 * state_anim_rules. After each change, UpdateButtons works out every button's enable state again
 * from the writing flag, the entry count and the selection. Generate AVI captures a picture,
 * counts the total frames, opens the writer through begin_avi_run and starts the idle pump. Each
 * idle turn then calls OnAviStep, which advances position_, has the host render the blend and
 * writes the captured frame. StopAviWriting ends a run after the last frame, a failure or Cancel:
 * it stops the pump, ends the writer keeping or dropping the file, and restores the host's views.
 */
#include "editors/common/dialogs/state_anim_dlg.h"

#include "editors/common/dialogs/avi_recording.h"
#include "platform/ui/idle.h"
#include "platform/video/video_library.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// The frame count field read as a signed number without any check; text
// that is no number reads as 0.
long field_number(const QLineEdit* edit)
{
    const std::string text = edit->text().trimmed().toStdString();
    return std::strtol(text.c_str(), nullptr, 10);
}

} // namespace

CStateAnimDlg::CStateAnimDlg(StateAnimHost* host, QWidget* parent)
    : CDialogBase(parent), host_(host)
{
    setWindowTitle("State Animation");
    auto* grid = new QGridLayout(this);
    auto* listCaption = new QLabel("Transition State &List", this);
    transitionList = new QListWidget(this);
    listCaption->setBuddy(transitionList);
    grid->addWidget(listCaption, 0, 0);
    grid->addWidget(transitionList, 1, 0, 8, 1);

    auto* buttons = new QVBoxLayout;
    auto button = [this, buttons](const char* text) {
        auto* b = new QPushButton(text, this);
        // Auto-default is off, so a button that had the focus does not become the one Enter
        // presses.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    addButton = button("&Add State");
    removeButton = button("&Remove");
    moveUpButton = button("Move &Up");
    moveDownButton = button("Move Do&wn");
    changeButton = button("&Change");
    generateButton = button("&Generate AVI");
    playButton = button("&Play AVI");
    deleteButton = button("&Delete AVI");
    cancelButton = button("&Cancel");
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 1, 9, 1);

    auto* countRow = new QHBoxLayout;
    auto* countCaption = new QLabel("&Frame Count", this);
    frameCountEdit = new QLineEdit(this);
    countCaption->setBuddy(frameCountEdit);
    countRow->addWidget(countCaption);
    countRow->addWidget(frameCountEdit);
    grid->addLayout(countRow, 9, 0);
    grid->addWidget(new QLabel("(Note: frame count > one, for last state is treated as one)", this),
                    10, 0, 1, 2);
    statusLine = new QLabel(this);
    grid->addWidget(statusLine, 11, 0, 1, 2);

    connect(addButton, &QPushButton::clicked, this, [this] { OnAddState(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { OnRemove(); });
    // MoveEntry takes 1 for up and 0 for down.
    connect(moveUpButton, &QPushButton::clicked, this, [this] { MoveEntry(1); });
    connect(moveDownButton, &QPushButton::clicked, this, [this] { MoveEntry(0); });
    connect(changeButton, &QPushButton::clicked, this, [this] { OnChange(); });
    connect(generateButton, &QPushButton::clicked, this, [this] { OnGenerateAvi(); });
    connect(playButton, &QPushButton::clicked, this, [this] { OnPlayAvi(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { OnDeleteAvi(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(transitionList, &QListWidget::currentRowChanged, this, [this] { OnSelChange(); });

    // One frame per idle turn while a run is on; other events come first.
    idle_ = std::make_unique<IdlePump>([this](long) {
        if (writing_)
            OnAviStep();
        // The return value reports whether a run is still on after this step.
        return writing_ != 0;
    });
}

CStateAnimDlg::~CStateAnimDlg()
{
    // The pump goes first, so no idle turn can reach OnAviStep during destruction. An unfinished
    // run's writer is then ended with 0, without touching the host or the widgets.
    idle_.reset();
    if (writing_) {
        writing_ = 0;
        writer_.End(0);
    }
}

bool CStateAnimDlg::OnInitDialog()
{
    const bool ok = CDialogBase::OnInitDialog();
    UpdateButtons();
    return ok;
}

void CStateAnimDlg::DoDataExchange(CDataExchange& dx)
{
    dx.text(frameCountEdit, frameCount);
    // The range check runs only when saving and only after the text has been read, so values from
    // 0 to STATE_ANIM_MAX_COUNT pass.
    if (dx.save() && !dx.failed())
        dx.range(frameCountEdit, long(frameCount), 0L, long(STATE_ANIM_MAX_COUNT));
}

std::vector<std::string> CStateAnimDlg::Entries() const
{
    return list_entries(transitionList);
}

void CStateAnimDlg::UpdateButtons()
{
    const StateAnimButtons b =
        state_anim_buttons(writing_ != 0, transitionList->count(), transitionList->currentRow());
    addButton->setEnabled(b.addState);
    removeButton->setEnabled(b.remove);
    changeButton->setEnabled(b.change);
    moveUpButton->setEnabled(b.moveUp);
    moveDownButton->setEnabled(b.moveDown);
    generateButton->setEnabled(b.generate);
    playButton->setEnabled(b.play);
    deleteButton->setEnabled(b.deleteAvi);
}

void CStateAnimDlg::OnSelChange()
{
    // Selecting an entry copies its count into the edit, so Change starts from the current value.
    if (QListWidgetItem* item = transitionList->currentItem())
        frameCountEdit->setText(
            QString::number(state_anim_entry_count(item->text().toStdString())));
    UpdateButtons();
}

void CStateAnimDlg::OnAddState()
{
    if (writing_ || !host_)
        return;
    std::string name;
    if (!host_->SelectState(&name))
        return;
    // The typed count is clamped here without DoDataExchange's range check, and text that is no
    // number reads as 0 before clamping.
    const int count = state_anim_clamp_count(field_number(frameCountEdit));
    // Inserts after the selection. With none selected, currentRow is -1, so the new entry goes
    // first, at row 0.
    const int at = transitionList->currentRow() + 1;
    transitionList->insertItem(at, QString::fromStdString(state_anim_entry(name, count)));
    transitionList->setCurrentRow(at);
    UpdateButtons();
}

void CStateAnimDlg::OnRemove()
{
    const int at = transitionList->currentRow();
    if (writing_ || at < 0)
        return;
    // takeItem hands the item over to the caller, so it is deleted here.
    delete transitionList->takeItem(at);
    transitionList->setCurrentRow(state_anim_selection_after_remove(at, transitionList->count()));
    UpdateButtons();
}

void CStateAnimDlg::MoveEntry(int up)
{
    if (writing_ || !move_list_entry(transitionList, up))
        return;
    UpdateButtons();
}

void CStateAnimDlg::OnChange()
{
    QListWidgetItem* item = transitionList->currentItem();
    // UpdateData(true) reads and range-checks the count into frameCount; when that fails, the
    // entry keeps its old text.
    if (writing_ || !item || !UpdateData(true))
        return;
    item->setText(
        QString::fromStdString(state_anim_replace_count(item->text().toStdString(), frameCount)));
    UpdateButtons();
}

void CStateAnimDlg::OnGenerateAvi()
{
    if (writing_ || !host_ || !bind_video_library())
        return;
    // The capture fills picture_, which begin_avi_run gets and each frame is written from. A
    // capture without bits stops the run before anything is set up.
    if (!host_->CapturePicture(&picture_) || !picture_.bits)
        return;
    total_ = state_anim_total(Entries());
    if (total_ <= 0)
        return;
    // writing_ is set before begin_avi_run, so the buttons already reflect a run while it is being
    // set up.
    writing_ = 1;
    UpdateButtons();
    switch (begin_avi_run(this, picture_, total_, host_->AviDirectory(), host_->LastAviSettings(),
                          writer_, &aviName_)) {
    // Cancel only clears the flag, while a failed start goes through StopAviWriting(0), which ends
    // the writer without keeping the file and restores the views.
    case AVI_RUN_CANCELLED:
        writing_ = 0;
        UpdateButtons();
        return;
    case AVI_RUN_NOT_BEGUN:
        StopAviWriting(0);
        return;
    case AVI_RUN_BEGUN:
        break;
    }
    // The position starts fresh for each run, before the first idle turn.
    position_ = StateAnimPosition{};
    idle_->start();
}

bool CStateAnimDlg::AdvanceAndRender()
{
    // The entries are read from the list again each frame, and each list handler returns early
    // while writing_ is set, so the list stays as it was at the start.
    const StateAnimStep step = state_anim_advance(position_, Entries());
    if (step == STATE_ANIM_DONE) {
        StopAviWriting(1);
        return false;
    }
    if (step == STATE_ANIM_BAD_ENTRY) {
        StopAviWriting(0);
        return false;
    }
    // position_ now holds the two states of this frame and its place between them, as
    // state_anim_advance left them.
    host_->RenderFrame(position_.previousName, position_.currentName,
                       state_anim_fraction(position_));
    return true;
}

void CStateAnimDlg::OnAviStep()
{
    if (!writing_)
        return;
    // Shows a 1-based frame number, so nextFrame 0 of a total of 30 reads "Frame 1 of 30". repaint
    // draws it now, before the step.
    statusLine->setText(QString::asprintf("Frame %ld of %ld", position_.nextFrame + 1, total_));
    repaint();
    if (!AdvanceAndRender())
        return;
    // The frame the host just drew is captured into picture_ and written. If write_captured_frame
    // fails, the run ends without keeping the file.
    if (!write_captured_frame([this](COffscreenBitmap* p) { return host_->CapturePicture(p); },
                              picture_, writer_)) {
        StopAviWriting(0);
        return;
    }
    // The frame number advances only after a frame is written.
    ++position_.nextFrame;
}

void CStateAnimDlg::StopAviWriting(int keep)
{
    writing_ = 0;
    // idle_ is checked because the destructor resets it.
    if (idle_)
        idle_->stop();
    statusLine->clear();
    writer_.End(keep);
    if (host_)
        host_->RestoreViews();
    UpdateButtons();
}

void CStateAnimDlg::OnCancel()
{
    // While writing, Cancel ends the run and drops its file but leaves the dialog open.
    if (writing_) {
        StopAviWriting(0);
        return;
    }
    CDialogBase::OnCancel();
}

void CStateAnimDlg::OnPlayAvi()
{
    std::string fileName;
    // Play and Delete let the user choose any AVI file, starting in the host's remembered
    // directory, and do nothing during a run.
    if (writing_ || !choose_avi_file(this, AviDirectory(), &fileName))
        return;
    if (host_ && bind_video_library())
        host_->PlayAvi(fileName);
}

void CStateAnimDlg::OnDeleteAvi()
{
    std::string fileName;
    if (writing_ || !choose_avi_file(this, AviDirectory(), &fileName))
        return;
    delete_avi_file(fileName);
}
