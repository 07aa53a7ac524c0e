// "State Animation": adding, removing, moving and changing entries with the
// buttons following the list; a run that writes one frame per step with the
// blend of each frame, keeps its file at the end, and Cancel in the middle
// that deletes the partial file and leaves the dialog open.
#include "editors/common/dialogs/state_anim_dlg.h"

#include "editors/common/dialogs/avi_options_dlg.h"
#include "platform/ui/command_ids.h"
#include "platform/video/avi_reader.h"
#include "tests/support/dialog_play.h"
#include "tests/support/message_recorder.h"
#include "tests/support/scratch_dir.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Records one RenderFrame call: the two states and the blend fraction between them.
struct Drawn {
    std::string from;
    std::string to;
    double fraction;
};

// An editor stand-in: states picked in turn from a script, a 24-bit picture
// that changes with each frame drawn.
class FakeHost : public StateAnimHost {
public:
    // Hands out the scripted names in order and fails once they run out. add() pushes a name just
    // before clicking Add, so that click is the one that takes it.
    bool SelectState(std::string* name) override
    {
        if (names.empty())
            return false;
        *name = names.front();
        names.erase(names.begin());
        return true;
    }
    // Fails when paneThere is false. Otherwise it counts the capture and makes a 24-bit picture
    // width pixels wide by 12 rows high. The picture is made again when width changes, so a later
    // frame can differ in size from the first one. Each byte is set to the number of frames drawn
    // times ten, wrapping in uint8_t: after 3 frames every byte is 30, so each frame differs from
    // the one before.
    bool CapturePicture(COffscreenBitmap* picture) override
    {
        if (!paneThere)
            return false;
        ++captures;
        if (!picture->bits && !picture->Create(width, 12, 24))
            return false;
        if (picture->Width() != width && !picture->Create(width, 12, 24))
            return false;
        for (int y = 0; y < 12; ++y)
            std::fill_n(picture->Row(y), picture->RowBytes(), uint8_t(drawn.size() * 10));
        return true;
    }
    void RenderFrame(const std::string& from, const std::string& to, double fraction) override
    {
        drawn.push_back({from, to, fraction});
    }
    // Counted so a test can check the views are restored once at the end of a run.
    void RestoreViews() override { ++restored; }
    void PlayAvi(const std::string& fileName) override { played.push_back(fileName); }
    // A pointer to the host's own string, so the dialog reads the remembered folder and can change
    // it there.
    std::string* AviDirectory() override { return &aviDirectory; }
    AviLastSettings* LastAviSettings() override { return &lastAvi; }

    std::vector<std::string> names;
    std::vector<Drawn> drawn;
    std::vector<std::string> played;
    std::string aviDirectory;
    AviLastSettings lastAvi;
    // Cleared to make capturing fail, so that Generate starts nothing.
    bool paneThere = true;
    // Raised in the middle of a run, this makes the next capture a different size.
    int width = 20;
    int captures = 0;
    int restored = 0;
};

int run(CStateAnimDlg& dialog, std::function<void(CStateAnimDlg*)> play)
{
    in_dialog<CStateAnimDlg>(play);
    return dialog.DoModal();
}

// The count is typed before Add is clicked, so the new entry gets it.
void add(CStateAnimDlg* d, FakeHost& host, const char* name, const char* count)
{
    host.names.push_back(name);
    type(d->frameCountEdit, count);
    d->addButton->click();
}

// Starts a run into `fileName` through the AVI File dialog (full frames).
void generate(CStateAnimDlg* d, const std::string& fileName)
{
    // The AVI File dialog that Generate opens gets this play: the file name, the last compressor
    // in the list, then Ok. OnCompressorChanged is called directly so the dialog acts on the
    // compressor just chosen.
    in_dialog<CAviOptionsDlg>([fileName](CAviOptionsDlg* o) {
        type(o->nameEdit, QString::fromStdString(fileName));
        o->compressorList->setCurrentIndex(o->compressorList->count() - 1);
        o->OnCompressorChanged();
        press(o, QDialogButtonBox::Ok);
    });
    d->generateButton->click();
}

TEST(StateAnimDlg, EntriesAndButtons)
{
    FakeHost host;
    CStateAnimDlg dialog(&host);
    std::vector<std::string> entries;
    // Each flag starts opposite to its expected value, so an assignment that never happens fails
    // the checks below.
    bool generateWithOne = true, generateWithTwo = false, upOnFirst = true, downOnLast = true;
    QString shownCount;
    run(dialog, [&](CStateAnimDlg* d) {
        // The frame count starts at 15, and Remove is off while nothing is selected.
        EXPECT_EQ(d->frameCountEdit->text(), "15");
        EXPECT_FALSE(d->removeButton->isEnabled());
        // -5 is stored as 1 and 20000 as 9999, as the entries read back below show. Generate needs
        // at least two entries.
        add(d, host, "A", "-5");
        generateWithOne = d->generateButton->isEnabled();
        add(d, host, "B", "20000");
        generateWithTwo = d->generateButton->isEnabled();
        d->transitionList->setCurrentRow(0);
        upOnFirst = d->moveUpButton->isEnabled();
        // C is put after the selected row 0, giving A, C, B.
        add(d, host, "C", "7"); // goes just after A
        d->transitionList->setCurrentRow(2);
        // Row 2 is now B, the last row, so Move Down is off.
        downOnLast = d->moveDownButton->isEnabled();
        // Selecting B loads its count into the edit: 9999, clamped from 20000.
        shownCount = d->frameCountEdit->text();
        // B moves up to row 1, giving A, B, C. The Change that follows sets B's count to 3.
        d->moveUpButton->click();
        type(d->frameCountEdit, "3");
        d->changeButton->click();
        entries = d->Entries();
        d->transitionList->setCurrentRow(2);
        d->removeButton->click();
        EXPECT_EQ(d->transitionList->currentRow(), 1) << "the one before the removed last";
        // Cancel closes the dialog but keeps its entries, which are read again after the run.
        d->cancelButton->click();
    });
    EXPECT_FALSE(generateWithOne);
    EXPECT_TRUE(generateWithTwo);
    EXPECT_FALSE(upOnFirst);
    EXPECT_FALSE(downOnLast);
    EXPECT_EQ(shownCount, "9999");
    EXPECT_EQ(entries, (std::vector<std::string>{"A,1", "B,3", "C,7"}));
    EXPECT_EQ(dialog.Entries(), (std::vector<std::string>{"A,1", "B,3"}));
}

TEST(StateAnimDlg, ChangeRefusesACountOutOfRange)
{
    MessageRecorder messages;
    FakeHost host;
    CStateAnimDlg dialog(&host);
    run(dialog, [&](CStateAnimDlg* d) {
        add(d, host, "A", "4");
        // 10000 is over 9999, so Change refuses it with one message instead of clamping it. A
        // keeps its count of 4.
        type(d->frameCountEdit, "10000");
        d->changeButton->click();
        d->cancelButton->click();
    });
    EXPECT_EQ(dialog.Entries(), std::vector<std::string>{"A,4"});
    EXPECT_EQ(messages.count(), 1u);
}

TEST(StateAnimDlg, ARunWritesEveryFrameAndKeepsTheFile)
{
    MessageRecorder messages;
    const std::string name = scratch_dir("state_anim_run") + "/run.avi";
    FakeHost host;
    CStateAnimDlg dialog(&host);
    bool disabledWhileWriting = false;
    QString status;
    run(dialog, [&](CStateAnimDlg* d) {
        add(d, host, "A", "10");
        add(d, host, "B", "5");
        generate(d, name);
        ASSERT_EQ(d->Writing(), 1);
        // A,10 gives 10 blended frames, and B, the last entry, counts as one: 11 in all.
        EXPECT_EQ(d->Total(), 11);
        // While writing, Add, Generate, Play and Delete are all disabled.
        disabledWhileWriting = !d->addButton->isEnabled() && !d->generateButton->isEnabled() &&
                               !d->playButton->isEnabled() && !d->deleteButton->isEnabled();
        // Each OnAviStep call writes one frame. After the first, the status line counts it as
        // frame 1 of the total.
        d->OnAviStep();
        status = d->statusLine->text();
        // The guard caps the loop at 100 steps, so a run that never ends fails the test instead of
        // hanging it.
        for (int guard = 0; d->Writing() && guard < 100; ++guard)
            d->OnAviStep();
        EXPECT_TRUE(d->statusLine->text().isEmpty());
        d->cancelButton->click();
    });
    EXPECT_TRUE(disabledWhileWriting);
    EXPECT_EQ(status, "Frame 1 of 11");
    ASSERT_EQ(host.drawn.size(), 11u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(host.drawn[i].from + host.drawn[i].to, "AB");
        // Frame i of the A-to-B part has fraction i/10: 0, 0.1 and so on up to 0.9.
        EXPECT_DOUBLE_EQ(host.drawn[i].fraction, i / 10.0);
    }
    // The last frame shows B blended with itself.
    EXPECT_EQ(host.drawn[10].from + host.drawn[10].to, "BB");
    EXPECT_EQ(host.restored, 1);
    EXPECT_EQ(messages.count(), 0u);
    // Reading the file back finds all 11 frames.
    EXPECT_EQ(avi_frame_count(name.c_str()), 11);
    // The confirmed settings went to the host's record for the next run.
    EXPECT_EQ(host.lastAvi.kept, 1);
}

TEST(StateAnimDlg, CancelDuringARunDeletesThePartialFileAndStaysOpen)
{
    MessageRecorder messages;
    const std::string name = scratch_dir("state_anim_cancel") + "/cancel.avi";
    FakeHost host;
    CStateAnimDlg dialog(&host);
    bool visibleAfterCancel = false, buttonsBack = false;
    run(dialog, [&](CStateAnimDlg* d) {
        add(d, host, "A", "10");
        add(d, host, "B", "5");
        generate(d, name);
        d->OnAviStep();
        d->OnAviStep();
        // Cancel during a run stops the run but leaves the dialog open. A second Cancel closes it.
        d->cancelButton->click();
        visibleAfterCancel = d->isVisible();
        buttonsBack = d->generateButton->isEnabled() && d->addButton->isEnabled();
        EXPECT_EQ(d->Writing(), 0);
        // Two frames drawn stays two, so this step wrote nothing.
        d->OnAviStep(); // ignored once the run is over
        d->cancelButton->click();
    });
    EXPECT_TRUE(visibleAfterCancel);
    EXPECT_TRUE(buttonsBack);
    EXPECT_EQ(host.drawn.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(name));
    EXPECT_EQ(messages.count(), 0u);
}

TEST(StateAnimDlg, APaneThatChangesSizeEndsTheRunWithoutAFile)
{
    MessageRecorder messages;
    const std::string name = scratch_dir("state_anim_resize") + "/resize.avi";
    FakeHost host;
    CStateAnimDlg dialog(&host);
    run(dialog, [&](CStateAnimDlg* d) {
        add(d, host, "A", "3");
        add(d, host, "B", "1");
        generate(d, name);
        d->OnAviStep();
        // The second capture comes back 30 pixels wide instead of 20. The run then ends with the
        // one "AVI write failed" message and no file.
        host.width = 30;
        d->OnAviStep();
        EXPECT_EQ(d->Writing(), 0);
        d->cancelButton->click();
    });
    EXPECT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), "AVI write failed");
    EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(StateAnimDlg, CancellingTheAviFileDialogOrHavingNoPaneStartsNothing)
{
    FakeHost host;
    CStateAnimDlg dialog(&host);
    int writingAfterCancel = 1, writingWithoutPane = 1;
    run(dialog, [&](CStateAnimDlg* d) {
        add(d, host, "A", "3");
        add(d, host, "B", "1");
        // With the AVI File dialog cancelled, no run starts. Then, with the pane gone, capturing
        // fails and again no run starts, so nothing is ever drawn.
        in_dialog<CAviOptionsDlg>([](CAviOptionsDlg* o) { press(o, QDialogButtonBox::Cancel); });
        d->generateButton->click();
        writingAfterCancel = d->Writing();
        host.paneThere = false;
        d->generateButton->click();
        writingWithoutPane = d->Writing();
        d->cancelButton->click();
    });
    EXPECT_EQ(writingAfterCancel, 0);
    EXPECT_EQ(writingWithoutPane, 0);
    EXPECT_TRUE(host.drawn.empty());
}

// Picks `path` in the open dialog that the next call shows.
void pick_file(const std::string& path, QString* shownDirectory)
{
    // Records the folder the file dialog opens in, then selects path and accepts.
    in_dialog<QFileDialog>([path, shownDirectory](QFileDialog* f) {
        *shownDirectory = f->directory().absolutePath();
        f->selectFile(QString::fromStdString(path));
        static_cast<QDialog*>(f)->accept();
    });
}

TEST(StateAnimDlg, PlayAndDeleteAviStartInTheRememberedFolder)
{
    MessageRecorder messages;
    const std::string dir = scratch_dir("state_anim_files");
    const std::string name = dir + "/old.avi";
    // A one-byte file to play and then delete.
    std::ofstream(name) << "x";
    FakeHost host;
    // The remembered folder that the Play and Delete file dialogs must open in.
    host.aviDirectory = dir;
    CStateAnimDlg dialog(&host);
    QString playDirectory, deleteDirectory;
    bool keptAfterNo = false;
    run(dialog, [&](CStateAnimDlg* d) {
        pick_file(name, &playDirectory);
        d->playButton->click();
        // The answer is given to the next question, the delete confirmation: No keeps the file,
        // and Yes deletes it.
        messages.answer(ANSWER_NO);
        pick_file(name, &deleteDirectory);
        d->deleteButton->click();
        keptAfterNo = std::filesystem::exists(name);
        messages.answer(ANSWER_YES);
        pick_file(name, &deleteDirectory);
        d->deleteButton->click();
        d->cancelButton->click();
    });
    EXPECT_EQ(playDirectory.toStdString(), dir);
    EXPECT_EQ(host.played, std::vector<std::string>{name});
    EXPECT_TRUE(keptAfterNo);
    EXPECT_FALSE(std::filesystem::exists(name));
    // The only messages are the two delete questions, and each quotes the full path.
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_EQ(messages.messages()[0].text, "Delete file \"" + name + "\" ?");
    EXPECT_EQ(host.aviDirectory, dir);
}

} // namespace
