// The Particles Data dialog offscreen: rows chosen from the list and by
// typing, edits kept when switching rows, the enable rules of the file name
// and size fields, and an empty file name for the Filename type.
#include "editors/detail/dialogs/particles_dlg.h"

#include "core/kernel/strings.h"
#include "platform/ui/file_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

std::vector<ParticleSetting> three_rows()
{
    // The vector value-initializes all three rows, so only row 1 gets a type and sizing of its
    // own. Its low nibble 4 is the type index the combo shows for it.
    std::vector<ParticleSetting> rows(3);
    rows[0].name = "<ENTIRE OBJECT>";
    rows[1].name = "TOP";
    rows[2].name = "SIDE";
    rows[1].packed = 0x0304; // cubes, sizing Specify
    rows[1].size = 2;
    return rows;
}

void run(CParticlesDlg& dialog, std::function<void()> play)
{
    // The timer is queued before DoModal, so the play runs inside the dialog's modal loop once it
    // starts.
    QTimer::singleShot(0, [play] { play(); });
    dialog.DoModal();
}

void choose(QComboBox* combo, int index)
{
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is emitted by hand to reach the dialog's handler.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

} // namespace

TEST(ParticlesDialog, SwitchingRowsKeepsTheEditsOfTheRowLeft)
{
    std::vector<ParticleSetting> rows = three_rows();
    CParticlesDlg dialog(&rows);
    run(dialog, [&] {
        EXPECT_EQ(dialog.windowTitle(), "Particles Data");
        EXPECT_EQ(dialog.current_row(), 0);
        EXPECT_EQ(dialog.subgroup->count(), 3);
        // Row 0 gets type 5 and seed 321. Switching to row 1 and back must store these edits and
        // reload them, and row 1's packed word must come through untouched.
        choose(dialog.type, 5);
        dialog.seed->setText("321");
        choose(dialog.subgroup, 1);
        EXPECT_EQ(dialog.current_row(), 1);
        EXPECT_EQ(dialog.type->currentIndex(), 4);
        EXPECT_TRUE(dialog.size->isEnabled()); // Specify
        EXPECT_FALSE(dialog.file->isEnabled());
        choose(dialog.subgroup, 0);
        EXPECT_EQ(dialog.type->currentIndex(), 5);
        EXPECT_EQ(dialog.seed->text(), "321");
        EXPECT_FALSE(dialog.size->isEnabled()); // Small
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(rows[0].packed & 0xf, 5);
    EXPECT_EQ(rows[0].seed, 321);
    EXPECT_EQ(rows[1].packed, 0x0304);
}

TEST(ParticlesDialog, TypingALowerCaseNameSelectsThatRow)
{
    std::vector<ParticleSetting> rows = three_rows();
    CParticlesDlg dialog(&rows);
    run(dialog, [&] {
        QLineEdit* edit = dialog.subgroup->lineEdit();
        edit->selectAll();
        // The combo completes the typed "side" to the row name "SIDE" and selects row 2. reject
        // then ends the dialog without writing to the rows.
        QTest::keyClicks(edit, "side");
        EXPECT_EQ(edit->text(), "SIDE");
        EXPECT_EQ(dialog.current_row(), 2);
        dialog.reject();
    });
}

TEST(ParticlesDialog, FilenameTypeWithAnEmptyNameLeavesTheRowWithoutOne)
{
    std::vector<ParticleSetting> rows = three_rows();
    CParticlesDlg dialog(&rows);
    run(dialog, [&] {
        choose(dialog.type, PARTICLE_FILENAME);
        EXPECT_TRUE(dialog.file->isEnabled());
        EXPECT_TRUE(dialog.browse->isEnabled());
        // With the Filename type chosen, an empty name is stored as a null file pointer, not as an
        // empty string.
        dialog.file->clear();
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(rows[0].packed & 0xf, PARTICLE_FILENAME);
    EXPECT_EQ(rows[0].file, nullptr);
}

TEST(ParticlesDialog, BrowsePutsTheChosenObjectFileIntoTheField)
{
    std::vector<ParticleSetting> rows = three_rows();
    std::string folder = "/objects";
    CParticlesDlg dialog(&rows);
    dialog.objectDirectory = &folder;
    dialog.fileDialog = [](FileDialogRequest& request) {
        EXPECT_EQ(request.title, "Browse");
        EXPECT_EQ(request.initial_dir, "/objects");
        request.file_name = "/parts/cone.qob";
        return true;
    };
    run(dialog, [&] {
        choose(dialog.type, PARTICLE_FILENAME);
        dialog.browse->click();
        EXPECT_EQ(dialog.file->text(), "/parts/cone.qob");
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // Browsing moves the object directory to the folder of the chosen file.
    EXPECT_EQ(folder, "/parts");
    EXPECT_STREQ(rows[0].file, "/parts/cone.qob");
    // This releases what the dialog stored in the rows, such as row 0's file name.
    free_particle_table(&rows);
}
