// The Stage dialogs on the offscreen platform, played as a user would: Frame
// Count, Frame Number, Layer List, Actor List and the range list of the
// perspective view animation.
#include "core/model/actor.h"
#include "core/model/object.h"
#include "editors/common/dialogs/avi_options_dlg.h"
#include "editors/common/dialogs/frame_number_dlg.h"
#include "editors/stage/dialogs/actor_list_dlg.h"
#include "editors/stage/dialogs/frame_count_dlg.h"
#include "editors/stage/dialogs/layer_list_dlg.h"
#include "editors/stage/dialogs/persp_anim_dlg.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/controls/num_edit.h"
#include "tests/support/dialog_play.h"
#include "tests/support/message_recorder.h"
#include "tests/support/temp_dir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> list_texts(const QListWidget* list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list->count(); ++i)
        texts.push_back(list->item(i)->text().toStdString());
    return texts;
}

} // namespace

TEST(FrameCountDialog, TakesOneToNineThousandNineHundredNinetyNineFrames)
{
    MessageRecorder messages;
    struct Case {
        const char* typed;
        bool accepted;
    };
    // 0 and 10000 lie just outside 1 to 9999 and are refused with one message; 1 and 9999, the
    // edges, are accepted.
    for (const Case& c :
         {Case{"0", false}, Case{"10000", false}, Case{"1", true}, Case{"9999", true}}) {
        // A new dialog for each case, so each one starts at the default 100 frames.
        CFrameCountDlg dialog;
        messages.clear();
        in_dialog<CFrameCountDlg>([&c](CFrameCountDlg* d) {
            EXPECT_EQ(d->frameCountEdit->text(), "100");
            type(d->frameCountEdit, c.typed);
            d->loopingBox->setChecked(true);
            press(d, QDialogButtonBox::Ok);
            // A refused OK leaves the dialog open, so Cancel closes it and DoModal can return.
            if (d->isVisible())
                press(d, QDialogButtonBox::Cancel);
        });
        const int result = dialog.DoModal();
        EXPECT_EQ(result == int(IDOK), c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_EQ(dialog.frameCount, std::stoi(c.typed));
            // The looping box was checked, so looping reads 1.
            EXPECT_EQ(dialog.looping, 1);
            EXPECT_EQ(messages.count(), 0u);
        } else {
            ASSERT_EQ(messages.count(), 1u) << c.typed;
            EXPECT_EQ(messages.last_text(), "Please enter an integer between 1 and 9999.");
        }
    }
}

TEST(FrameNumberDialog, KeepsTheFrameWithinItsRange)
{
    int frame = 4;
    // The dialog opens on the caller's frame, 4. The 25 typed in lies past the maximum of 12 and
    // comes back as 12.
    in_dialog<CFrameNumberDlg>([](CFrameNumberDlg* d) {
        EXPECT_EQ(d->frameEdit->GetPos(), 4);
        type(d->frameEdit, "25");
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(ask_frame_number_dialog(1, 12, &frame, nullptr), 1);
    EXPECT_EQ(frame, 12);
    in_dialog<CFrameNumberDlg>([](CFrameNumberDlg* d) { press(d, QDialogButtonBox::Cancel); });
    // Cancel returns 0 and leaves the frame as it was.
    EXPECT_EQ(ask_frame_number_dialog(1, 12, &frame, nullptr), 0);
    EXPECT_EQ(frame, 12);
}

TEST(LayerListDialog, ShowsRunsAndChangesRangesOfLayers)
{
    CLayerListDlg dialog;
    LayerSet set{};
    set_layer_range(&set, 0, 4, true);
    show_layer(&set, 7, true);
    set_layer_range(&set, 10, 99, true);
    dialog.layers = set;
    in_dialog<CLayerListDlg>([](CLayerListDlg* d) {
        // The shown layers come out as three runs, and From and To start at 0 and 99.
        EXPECT_EQ(list_texts(d->list), (std::vector<std::string>{"0-4", "7", "10-99"}));
        EXPECT_EQ(d->fromEdit->text(), "0");
        EXPECT_EQ(d->toEdit->text(), "99");
        // Choosing an entry puts its range into From and To.
        d->list->setCurrentRow(2);
        EXPECT_EQ(d->fromEdit->text(), "10");
        EXPECT_EQ(d->toEdit->text(), "99");
        type(d->fromEdit, "50");
        // With From at 50, above To at 20, both Add and Remove are disabled.
        type(d->toEdit, "20");
        EXPECT_FALSE(d->addRange->isEnabled());
        EXPECT_FALSE(d->removeRange->isEnabled());
        type(d->fromEdit, "-3");
        type(d->toEdit, "12");
        ASSERT_TRUE(d->removeRange->isEnabled());
        // Removing -3 to 12 takes away 0-4, 7 and 10-12, leaving 13-99.
        d->removeRange->click();
        EXPECT_EQ(list_texts(d->list), (std::vector<std::string>{"13-99"}));
        type(d->fromEdit, "5");
        type(d->toEdit, "200");
        // Adding 5 to 200 is cut off at 99 and merges with 13-99 into 5-99.
        d->addRange->click();
        EXPECT_EQ(list_texts(d->list), (std::vector<std::string>{"5-99"}));
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(dialog.DoModal(), int(IDOK));
    // After OK the dialog's layers hold the edits: 4 is hidden, while 5 and 99 are shown.
    EXPECT_FALSE(layer_shown(dialog.layers, 4));
    EXPECT_TRUE(layer_shown(dialog.layers, 5));
    EXPECT_TRUE(layer_shown(dialog.layers, 99));

    // Remove All, then Cancel: the caller's set is as it was.
    CLayerListDlg again;
    again.layers = set;
    in_dialog<CLayerListDlg>([](CLayerListDlg* d) {
        d->removeAll->click();
        EXPECT_EQ(d->list->count(), 0);
        d->addAll->click();
        EXPECT_EQ(list_texts(d->list), (std::vector<std::string>{"0-99"}));
        press(d, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(again.DoModal(), int(IDCANCEL));
    // Layer 5 lies outside the original set, so after Add All and Cancel it is still hidden.
    EXPECT_FALSE(layer_shown(again.layers, 5));
}

namespace {

class ActorListDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list_new(&actors);
        object = new_object();
        for (const char* name : {"CAMERA", "GLOBALS", "BALL", "LAMP"}) {
            Actor* actor = new_actor();
            set_name_field(actor->name, name);
            list_add_tail(&actors, &actor->node);
            // CAMERA and BALL share the one object, while GLOBALS and LAMP have none, so only the
            // first two are listed by default.
            if (std::string(name) != "GLOBALS" && std::string(name) != "LAMP")
                actor->object = object;
        }
    }
    void TearDown() override
    {
        // Detaches the shared object before the actors are freed; the object is then freed by
        // itself.
        for (Node* n = actors.head; n->next; n = n->next)
            reinterpret_cast<Actor*>(n)->object = nullptr;
        free_actor_list(&actors);
        free_object(object, nullptr);
    }
    Actor* Named(const char* name) { return find_actor(name, &actors); }
    List actors;
    Object* object = nullptr;
};

} // namespace

TEST_F(ActorListDialogTest, SingleChoiceHandsBackTheChosenActorOrNone)
{
    CActorListDlg dialog;
    dialog.caption = "Track Object";
    dialog.actors = &actors;
    dialog.selected = Named("BALL");
    in_dialog<CActorListDlg>([](CActorListDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Track Object");
        // Only actors with an object are listed, and the preselected BALL is the current row, 1.
        // OK sets selected to the actor of the current row.
        EXPECT_EQ(list_texts(d->list), (std::vector<std::string>{"CAMERA", "BALL"}));
        EXPECT_EQ(d->list->currentRow(), 1);
        d->list->setCurrentRow(0);
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(dialog.DoModal(), int(IDOK));
    EXPECT_EQ(dialog.selected, Named("CAMERA"));

    // OK with no entry selected hands back no actor.
    dialog.selected = nullptr;
    in_dialog<CActorListDlg>([](CActorListDlg* d) {
        d->list->clearSelection();
        // Both calls clear the list, so there is no current row when OK is pressed.
        d->list->setCurrentRow(-1);
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(dialog.DoModal(), int(IDOK));
    EXPECT_EQ(dialog.selected, nullptr);

    // A double click acts as OK.
    in_dialog<CActorListDlg>([](CActorListDlg* d) {
        QListWidgetItem* item = d->list->item(1);
        d->list->setCurrentItem(item);
        emit d->list->itemDoubleClicked(item);
    });
    ASSERT_EQ(dialog.DoModal(), int(IDOK));
    EXPECT_EQ(dialog.selected, Named("BALL"));
}

TEST_F(ActorListDialogTest, MultipleChoiceMarksTheChosenActors)
{
    CActorListDlg dialog;
    dialog.actors = &actors;
    dialog.multipleChoice = true;
    dialog.options.listWithoutObject = true;
    dialog.options.markWithoutObject = true;
    in_dialog<CActorListDlg>([](CActorListDlg* d) {
        // With listWithoutObject and markWithoutObject set, LAMP shows as LAMP*, while GLOBALS
        // stays out.
        EXPECT_EQ(list_texts(d->list), (std::vector<std::string>{"CAMERA", "BALL", "LAMP*"}));
        d->list->item(1)->setSelected(true);
        d->list->item(2)->setSelected(true);
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(dialog.DoModal(), int(IDOK));
    // Only the actors of the selected rows get ACTOR_CHOSEN; CAMERA, which was not selected, has
    // it clear.
    EXPECT_FALSE(Named("CAMERA")->flags & ACTOR_CHOSEN);
    EXPECT_TRUE(Named("BALL")->flags & ACTOR_CHOSEN);
    EXPECT_TRUE(Named("LAMP")->flags & ACTOR_CHOSEN);
}

namespace {

// The animation dialog's host: nothing to draw or capture.
class NoStage : public PerspAnimHost {
public:
    int CurrentFrame() override { return 1; }
    bool ShowFrame(int, QWidget*) override { return true; }
    bool CapturePicture(COffscreenBitmap*) override { return false; }
    void RestoreFrame(int, QWidget*) override {}
    void PlayAvi(const std::string&) override {}
};

} // namespace

TEST(PerspAnimDialog, BuildsAListOfRanges)
{
    MessageRecorder messages;
    NoStage stage;
    CPerspAnimDlg dialog(&stage, 10, 1, nullptr);
    EXPECT_EQ(dialog.maxFrame, 9); // the last frame of the loop is frame 1 again
    in_dialog<CPerspAnimDlg>([&messages](CPerspAnimDlg* d) {
        // From, To and Step start at 1, maxFrame 9 and 1. Generate stays off while the list is
        // empty.
        EXPECT_EQ(d->fromEdit->text(), "1");
        EXPECT_EQ(d->toEdit->text(), "9");
        EXPECT_EQ(d->stepEdit->text(), "1");
        EXPECT_FALSE(d->generateButton->isEnabled());
        // Add with the defaults gives "1-9"; From 5, To 1 and Step 2 then give "5-1, step 2".
        d->addButton->click();
        type(d->fromEdit, "5");
        type(d->toEdit, "1");
        type(d->stepEdit, "2");
        d->addButton->click();
        EXPECT_EQ(list_texts(d->rangeList), (std::vector<std::string>{"1-9", "5-1, step 2"}));
        EXPECT_TRUE(d->generateButton->isEnabled());
        EXPECT_EQ(d->Total(), 0); // nothing recorded yet
        // A step past the frames offered is refused.
        type(d->stepEdit, "12");
        d->addButton->click();
        // Step 12 exceeds maxFrame 9, so the message gives 1 to 9 and the list keeps its two
        // entries.
        EXPECT_EQ(messages.last_text(), "Please enter an integer between 1 and 9.");
        EXPECT_EQ(d->rangeList->count(), 2);
        // Selecting an entry shows it; Move Up puts it first.
        d->rangeList->setCurrentRow(0);
        d->rangeList->setCurrentRow(1);
        EXPECT_EQ(d->fromEdit->text(), "5");
        EXPECT_EQ(d->stepEdit->text(), "2");
        // Row 1 is the last row, so Move Down is off.
        EXPECT_FALSE(d->moveDownButton->isEnabled());
        d->moveUpButton->click();
        EXPECT_EQ(list_texts(d->rangeList), (std::vector<std::string>{"5-1, step 2", "1-9"}));
        // Move Up keeps the moved entry current, so Remove then takes "5-1, step 2".
        EXPECT_EQ(d->rangeList->currentRow(), 0);
        d->removeButton->click();
        EXPECT_EQ(list_texts(d->rangeList), (std::vector<std::string>{"1-9"}));
        d->cancelButton->click();
    });
    EXPECT_EQ(dialog.DoModal(), int(IDCANCEL));
}

namespace {

// A stage whose second frame cannot be built; its pane is a small picture.
class FailingStage : public PerspAnimHost {
public:
    int CurrentFrame() override { return 4; }
    // shown counts the calls: the first returns true and each later one false, so the second frame
    // of a run cannot be built.
    bool ShowFrame(int, QWidget*) override { return ++shown < 2; }
    bool CapturePicture(COffscreenBitmap* picture) override
    {
        return picture->Create(16, 12, 24) != 0;
    }
    // Records the frame it is asked to restore, so the test can check that the stage goes back to
    // frame 4, its CurrentFrame.
    void RestoreFrame(int frame, QWidget*) override { restored = frame; }
    void PlayAvi(const std::string&) override {}
    int shown = 0;
    int restored = 0;
};

} // namespace

TEST(PerspAnimDialog, AFrameThatCannotBeBuiltEndsTheRunWithoutAFile)
{
    TempDir dir;
    const std::string avi = dir / "stopped.avi";
    FailingStage stage;
    // The loop flag is off, so all 10 frames are offered; a single entry, 1-3, follows.
    CPerspAnimDlg dialog(&stage, 10, 0, nullptr);
    long written = -1;
    bool busyAfter = true;
    in_dialog<CPerspAnimDlg>([&](CPerspAnimDlg* d) {
        type(d->fromEdit, "1");
        type(d->toEdit, "3");
        d->addButton->click();
        // Generate opens the AVI options dialog, which gets the temporary path and the last
        // compressor in its list and is then accepted.
        in_dialog<CAviOptionsDlg>([avi](CAviOptionsDlg* o) {
            type(o->nameEdit, QString::fromStdString(avi));
            o->compressorList->setCurrentIndex(o->compressorList->count() - 1);
            o->OnCompressorChanged();
            press(o, QDialogButtonBox::Ok);
        });
        d->generateButton->click();
        // The run can outlast the click, so a 10 ms timer polls Busy. Once Busy is false, the
        // timer stops, records Written and Busy, and clicks Cancel, which ends DoModal.
        auto* poll = new QTimer(d);
        QObject::connect(poll, &QTimer::timeout, d, [&, d, poll] {
            if (d->Busy())
                return;
            poll->stop();
            written = d->Written();
            busyAfter = d->Busy() != 0;
            d->cancelButton->click();
        });
        poll->start(10);
    });
    EXPECT_EQ(dialog.DoModal(), int(IDCANCEL));
    // ShowFrame ran twice and the second call failed, so the run stopped after one written frame.
    // The stage went back to frame 4, and no AVI file was left at the path.
    EXPECT_EQ(stage.shown, 2);
    EXPECT_EQ(written, 1); // the first frame only; no old picture written
    EXPECT_FALSE(busyAfter);
    EXPECT_EQ(stage.restored, 4);
    EXPECT_FALSE(std::filesystem::exists(avi));
}
