/*
 * Keeps a list of frame ranges and records the perspective view over them into an AVI through the
 * host. OnGenerateAvi captures a picture, counts the frames, begins the AVI run and starts an idle
 * pump. Each idle turn calls OnFrameStep, which advances over the entries, has the host show the
 * frame, captures it and writes it. StopRecording ends the file, restores the host's frame and
 * enables the buttons again. While busy_ is set, the editing handlers return at once; the
 * destructor ends an unfinished run without keeping the file.
 */
#include "editors/stage/dialogs/persp_anim_dlg.h"

#include "editors/common/dialogs/avi_recording.h"
#include "platform/ui/idle.h"
#include "platform/video/video_library.h"
#include "render/driver/render_settings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CPerspAnimDlg::CPerspAnimDlg(PerspAnimHost* host, int frameCount, int looping, QWidget* parent)
    : CDialogBase(parent), host_(host)
{
    // From, To and Step all default to the whole range at step 1, bounded by maxFrame.
    maxFrame = persp_anim_max_frame(frameCount, looping);
    from = 1;
    to = maxFrame;
    step = 1;

    setWindowTitle("Persp. View Animation");
    auto* grid = new QGridLayout(this);
    auto* listCaption = new QLabel("Fra&mes", this);
    rangeList = new QListWidget(this);
    rangeList->setObjectName("frames");
    listCaption->setBuddy(rangeList);
    grid->addWidget(listCaption, 0, 0);
    grid->addWidget(rangeList, 1, 0, 8, 1);

    auto* fields = new QHBoxLayout;
    auto field = [this, fields](const char* text, const char* name) {
        auto* caption = new QLabel(text, this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        caption->setBuddy(edit);
        fields->addWidget(caption);
        fields->addWidget(edit);
        return edit;
    };
    fromEdit = field("&From", "from");
    toEdit = field("&To", "to");
    stepEdit = field("&Step", "step");
    grid->addLayout(fields, 9, 0);

    auto* buttons = new QVBoxLayout;
    auto button = [this, buttons](const char* text) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    addButton = button("&Add");
    removeButton = button("&Remove");
    moveUpButton = button("Move &Up");
    moveDownButton = button("Move Do&wn");
    generateButton = button("&Generate AVI");
    playButton = button("&Play AVI");
    deleteButton = button("&Delete AVI");
    cancelButton = button("Cancel");
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 1, 10, 1);
    statusLine = new QLabel(this);
    statusLine->setObjectName("status");
    grid->addWidget(statusLine, 10, 0, 1, 2);

    connect(rangeList, &QListWidget::currentRowChanged, this, [this] { OnSelChange(); });
    connect(addButton, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { OnRemove(); });
    // MoveEntry takes 1 for up and 0 for down.
    connect(moveUpButton, &QPushButton::clicked, this, [this] { MoveEntry(1); });
    connect(moveDownButton, &QPushButton::clicked, this, [this] { MoveEntry(0); });
    connect(generateButton, &QPushButton::clicked, this, [this] { OnGenerateAvi(); });
    connect(playButton, &QPushButton::clicked, this, [this] { OnPlayAvi(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { OnDeleteAvi(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { OnCancel(); });

    // One frame per idle turn while recording; other events come first.
    idle_ = std::make_unique<IdlePump>([this](long) {
        // The pump stops asking for turns once busy_ is cleared.
        if (busy_)
            OnFrameStep();
        return busy_ != 0;
    });
}

CPerspAnimDlg::~CPerspAnimDlg()
{
    // The pump goes first, so no step runs during teardown. An unfinished run then ends without
    // keeping the file, and the frame is restored with no parent window because the dialog is
    // going away.
    idle_.reset();
    if (busy_) {
        busy_ = 0;
        writer_.End(0);
        if (host_)
            host_->RestoreFrame(savedFrame_, nullptr);
    }
}

bool CPerspAnimDlg::OnInitDialog()
{
    const bool ok = CDialogBase::OnInitDialog();
    UpdateButtons();
    return ok;
}

void CPerspAnimDlg::DoDataExchange(CDataExchange& dx)
{
    // All three fields are bounded to 1..maxFrame; with maxFrame 100, a step of 150 is refused.
    const long top = maxFrame;
    dx.text(fromEdit, from);
    dx.range(fromEdit, long(from), 1L, top);
    dx.text(toEdit, to);
    dx.range(toEdit, long(to), 1L, top);
    dx.text(stepEdit, step);
    dx.range(stepEdit, long(step), 1L, top);
}

std::vector<std::string> CPerspAnimDlg::Entries() const
{
    return list_entries(rangeList);
}

void CPerspAnimDlg::UpdateButtons()
{
    const PerspAnimButtons b = persp_anim_buttons(busy_ != 0, noPlayback != 0, rangeList->count(),
                                                  rangeList->currentRow());
    addButton->setEnabled(b.add);
    removeButton->setEnabled(b.remove);
    moveUpButton->setEnabled(b.moveUp);
    moveDownButton->setEnabled(b.moveDown);
    generateButton->setEnabled(b.generate);
    playButton->setEnabled(b.play);
    deleteButton->setEnabled(b.deleteAvi);
}

void CPerspAnimDlg::OnSelChange()
{
    QListWidgetItem* item = rangeList->currentItem();
    FrameRange range;
    // While recording, a selection change does not rewrite the edits. Text that does not parse
    // also leaves them as they are.
    if (!busy_ && item && parse_frame_range(item->text().toStdString(), &range)) {
        fromEdit->setText(QString::number(range.first));
        toEdit->setText(QString::number(range.last));
        stepEdit->setText(QString::number(range.step));
    }
    UpdateButtons();
}

void CPerspAnimDlg::OnAdd()
{
    // If UpdateData(true) refuses the edits, nothing is inserted.
    if (busy_ || !UpdateData(true))
        return;
    const FrameRange range{from, to, step};
    // Inserts after the current row; with no current row (-1), the entry goes to the top.
    const int at = rangeList->currentRow() + 1;
    rangeList->insertItem(at, QString::fromStdString(frame_range_text(range)));
    rangeList->setCurrentRow(at);
    UpdateButtons();
}

void CPerspAnimDlg::OnRemove()
{
    const int at = rangeList->currentRow();
    if (busy_ || at < 0)
        return;
    delete rangeList->takeItem(at);
    const int count = rangeList->count();
    // The selection stays at the same index or moves to the new last row. An empty list gets -1,
    // which clears it.
    rangeList->setCurrentRow(at < count ? at : count - 1);
    UpdateButtons();
}

void CPerspAnimDlg::MoveEntry(int up)
{
    if (busy_ || !move_list_entry(rangeList, up))
        return;
    UpdateButtons();
}

void CPerspAnimDlg::OnGenerateAvi()
{
    if (busy_ || !host_ || !bind_video_library())
        return;
    if (!host_->CapturePicture(&picture_) || !picture_.bits)
        return;
    // A list that yields no frames starts nothing.
    total_ = persp_anim_total(Entries());
    if (total_ <= 0)
        return;
    // busy_ is set before begin_avi_run, so the buttons are already disabled while it runs; any
    // result other than AVI_RUN_BEGUN undoes this.
    busy_ = 1;
    UpdateButtons();
    if (begin_avi_run(this, picture_, total_, host_->AviDirectory(), host_->LastAviSettings(),
                      writer_, &aviName_) != AVI_RUN_BEGUN) {
        busy_ = 0;
        UpdateButtons();
        return;
    }
    // The host's current frame is saved so StopRecording can restore it; the position and the
    // written count start over.
    savedFrame_ = host_->CurrentFrame();
    position_ = PerspAnimPosition{};
    written_ = 0;
    idle_->start();
}

void CPerspAnimDlg::OnFrameStep()
{
    if (!busy_ || inStep_)
        return;
    // inStep_ refuses a nested call while a step is still under way.
    inStep_ = 1;
    // With 4 frames written out of 20, the status line shows "Frame 5 of 20". The repaint shows it
    // at once.
    statusLine->setText(QString::asprintf("Frame %ld of %ld", written_ + 1, total_));
    repaint();
    const PerspAnimStep next = persp_anim_advance(position_, Entries());
    // Any result other than a frame ends the run, and the file is kept only on PERSP_ANIM_DONE.
    if (next != PERSP_ANIM_FRAME) {
        inStep_ = 0;
        StopRecording(next == PERSP_ANIM_DONE);
        return;
    }
    // A frame that cannot be built is not written as the pane's old picture:
    // the run ends without a file.
    if (!host_->ShowFrame(position_.frame, this)) {
        inStep_ = 0;
        StopRecording(0);
        return;
    }
    // Each frame is captured again through the host before it is written; a failure ends the run
    // without a file.
    if (!write_captured_frame([this](COffscreenBitmap* p) { return host_->CapturePicture(p); },
                              picture_, writer_)) {
        inStep_ = 0;
        StopRecording(0);
        return;
    }
    ++written_;
    inStep_ = 0;
}

void CPerspAnimDlg::StopRecording(int keep)
{
    if (idle_)
        idle_->stop();
    statusLine->clear();
    writer_.End(keep);
    // The frame is restored only when a run was active, with this dialog as parent.
    if (busy_ && host_)
        host_->RestoreFrame(savedFrame_, this);
    busy_ = 0;
    UpdateButtons();
}

void CPerspAnimDlg::OnCancel()
{
    // Cancel during a run stops it without keeping the file and leaves the dialog open; a second
    // Cancel closes it.
    if (busy_) {
        StopRecording(0);
        return;
    }
    CDialogBase::OnCancel();
}

void CPerspAnimDlg::OnPlayAvi()
{
    std::string fileName;
    // Playing is refused while recording or when noPlayback is set. The file chooser starts in
    // AviDirectory().
    if (busy_ || noPlayback || !choose_avi_file(this, AviDirectory(), &fileName))
        return;
    if (host_ && bind_video_library())
        host_->PlayAvi(fileName);
}

void CPerspAnimDlg::OnDeleteAvi()
{
    std::string fileName;
    // Unlike playing, deleting is allowed even when noPlayback is set.
    if (busy_ || !choose_avi_file(this, AviDirectory(), &fileName))
        return;
    delete_avi_file(fileName);
}
