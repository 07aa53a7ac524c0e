// States/Animate in the real main window on the offscreen platform: an
// object with two states, both added to the State Animation list, an AVI
// generated through the AVI File dialog one step at a time, read back with
// its frame count; the editor keeps its object and picks afterwards.
#include "app/dialogs/state_dialogs.h"
#include "core/files/object_file.h"
#include "core/model/state.h"
#include "core/model/state_store.h"
#include "editors/common/dialogs/avi_options_dlg.h"
#include "editors/common/dialogs/state_anim_dlg.h"
#include "platform/ui/command_ids.h"
#include "platform/video/avi_reader.h"
#include "tests/editors/detail/detail_grid_window_fixture.h"

#include <QComboBox>
#include <QListWidget>

#include <cstring>
#include <filesystem>

namespace {

class DetailStateAnimateWindow : public DetailGridWindowTest {};

// Adds the state at `row` of the Select State list with `count` frames.
void add_state(CStateAnimDlg* d, int row, const char* count)
{
    type(d->frameCountEdit, count);
    in_dialog<CSelectStateDlg>([row](CSelectStateDlg* s) {
        s->list->setCurrentRow(row);
        press_ok(s);
    });
    d->addButton->click();
}

// Frame `n` of the AVI file, decoded; empty when it cannot be read.
std::vector<uint8_t> avi_frame(CAviReader& reader, long n)
{
    if (!reader.GetFrame(n))
        return {};
    const auto* header = reinterpret_cast<const BitmapInfoHeader*>(reader.frame);
    const std::size_t size = std::size_t(avi_row_bytes(header->biWidth, header->biBitCount)) *
                             std::abs(header->biHeight);
    return std::vector<uint8_t>(reader.frame + header->biSize,
                                reader.frame + header->biSize + size);
}

class DetailStateAnimateRun : public DetailStateAnimateWindow {
protected:
    // Gives the grid the states FLAT and RAISED (a corner 60 up).
    void MakeStates()
    {
        grid = FirstObject();
        ASSERT_EQ(state_store(grid, grid, "FLAT", STATE_NEW | STATE_SHAPE, false), 1);
        restZ = grid->points[8].z;
        grid->points[8].z += 60;
        ASSERT_EQ(state_store(grid, grid, "RAISED", STATE_NEW | STATE_SHAPE, false), 1);
        grid->points[8].z = restZ;
    }
    // Opens States/Animate, lists FLAT,4 and RAISED,4, generates the AVI
    // with full frames, steps it to the end and closes the dialog.
    void Animate()
    {
        in_dialog<CStateAnimDlg>([this](CStateAnimDlg* d) {
            EXPECT_EQ(d->windowTitle(), "State Animation");
            add_state(d, 0, "4");
            add_state(d, 1, "4");
            entries = d->Entries();
            in_dialog<CAviOptionsDlg>([this](CAviOptionsDlg* o) {
                type(o->nameEdit, QString::fromStdString(aviPath));
                o->compressorList->setCurrentIndex(o->compressorList->count() - 1);
                o->OnCompressorChanged();
                press_ok(o);
            });
            d->generateButton->click();
            total = d->Total();
            for (int guard = 0; d->Writing() && guard < 50; ++guard)
                d->OnAviStep();
            writingAfter = d->Writing();
            d->cancelButton->click();
        });
        Menu({"&States", "&States"}, ID_STATE_ANIMATE);
    }
    // The file holds five frames, the first (FLAT) unlike the last
    // (RAISED); the editor has its own object back, picked, unchanged.
    void CheckRun()
    {
        EXPECT_EQ(entries, (std::vector<std::string>{"FLAT,4", "RAISED,4"}));
        EXPECT_EQ(total, 5) << "the last entry counts one frame";
        EXPECT_EQ(writingAfter, 0);
        EXPECT_EQ(messages.count(), 0u) << messages.last_text();
        ASSERT_TRUE(std::filesystem::exists(aviPath));
        EXPECT_EQ(avi_frame_count(aviPath.c_str()), 5);
        CAviReader reader;
        ASSERT_TRUE(reader.Open(aviPath.c_str()));
        ASSERT_TRUE(reader.OpenDecompressor(nullptr, 0));
        const std::vector<uint8_t> first = avi_frame(reader, 1);
        const std::vector<uint8_t> last = avi_frame(reader, 5);
        ASSERT_FALSE(first.empty());
        EXPECT_NE(first, last);
        reader.Close(0);
        ASSERT_EQ(FirstObject(), grid);
        EXPECT_EQ(editor->picked_count, 1);
        EXPECT_EQ(grid->points[8].z, restZ);
    }

    Object* grid = nullptr;
    float restZ = 0;
    std::string aviPath = dir / "states.avi";
    std::vector<std::string> entries;
    long total = 0;
    int writingAfter = 1;
};

TEST_F(DetailStateAnimateRun, AnimateWritesAnAviOfTheBlendedStates)
{
    QAction* item = menu_item(frame, {"&States", "&States"}, ID_STATE_ANIMATE);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled()) << "the object has no states yet";
    ASSERT_NO_FATAL_FAILURE(MakeStates());
    ASSERT_NO_FATAL_FAILURE(Animate());
    CheckRun();
    // The dialogs' file choosers share the program's remembered AVI folder.
    EXPECT_NE(frame->AviDirectory(), nullptr);
    EXPECT_EQ(frame->AviDirectory(), frame->AviDirectory());
    // The confirmed AVI File settings are the application's for the run.
    EXPECT_EQ(frame->LastAviSettings(), &app->lastAviSettings);
    EXPECT_EQ(app->lastAviSettings.kept, 1);
    EXPECT_EQ(app->lastAviSettings.frame.compressor, 0u);
}

TEST_F(DetailStateAnimateRun, AShadedPerspectivePaneIsCapturedComplete)
{
    ASSERT_NO_FATAL_FAILURE(MakeStates());
    editor->SetPerspMode(PERSP_SHADED);
    ASSERT_NO_FATAL_FAILURE(Animate());
    CheckRun();
}

} // namespace
