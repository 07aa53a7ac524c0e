/*
 * Checks the DXF read and write calls that ask for options: each run's dialog starts at its
 * defaults whatever the last run chose, and every message comes up without the wait cursor, which
 * is gone afterwards. Each test hands in_dialog the action for a dialog before the call that opens
 * it, and CursorAtMessages replaces the message sink so each message is answered OK and recorded
 * with the cursor shown at that moment. Tree and ObjectListHolder free what the calls create.
 */
#include "app/dialogs/dxf_file_dialogs.h"

#include "app/dialogs/dxf_options_dlg.h"
#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "core/model/object_geometry.h"
#include "tests/support/dialog_play.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A triangle from 0 to 5: small enough that the reader rescales it.
const char* const SMALL_FACE = "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n0\n"
                               "10\n0\n20\n0\n30\n0\n11\n5\n21\n0\n31\n0\n"
                               "12\n0\n22\n5\n32\n5\n13\n0\n23\n5\n33\n5\n"
                               "0\nENDSEC\n0\nEOF\n";

// Records each message with the cursor the program showed while it was up.
class CursorAtMessages {
public:
    CursorAtMessages()
    {
        // The previous sink is kept and put back by the destructor, so recording ends with the
        // object's scope.
        previous_ = set_message_sink([this](const MessageRequest& request) {
            const QCursor* cursor = QApplication::overrideCursor();
            // With no override cursor set, the normal arrow is recorded.
            shown.push_back({request.text, cursor ? cursor->shape() : Qt::ArrowCursor});
            return int(ANSWER_OK);
        });
    }
    ~CursorAtMessages() { set_message_sink(std::move(previous_)); }
    struct Shown {
        std::string text;
        Qt::CursorShape cursor;
    };
    std::vector<Shown> shown;

private:
    MessageSink previous_;
};

struct ObjectListHolder {
    List list;
    ObjectListHolder() { list_new(&list); }
    ~ObjectListHolder() { free_object_list(&list, nullptr); }
};

struct Tree {
    Object* object = new_object_geometry(3, 3, 1);
    ~Tree() { free_object(object, nullptr); }
};

TEST(DxfFileDialogs, EachRunStartsAtTheDefaults)
{
    TempDir dir;
    const std::string in = dir.write_file("in.dxf", SMALL_FACE);
    CursorAtMessages messages;
    in_dialog<CDxfLoadOptionsDlg>([](CDxfLoadOptionsDlg* dialog) {
        // Every option is moved away from its default and accepted, so the second run shows
        // whether the choices carried over.
        dialog->mode_buttons[3]->click();
        dialog->new_layer->setChecked(true);
        dialog->ignore_2d->setChecked(false);
        dialog->ignore_3d->setChecked(true);
        dialog->accept();
    });
    ObjectListHolder first;
    read_dxf_asking(nullptr, in.c_str(), &first.list);
    bool checked = false;
    in_dialog<CDxfLoadOptionsDlg>([&checked](CDxfLoadOptionsDlg* dialog) {
        EXPECT_TRUE(dialog->mode_buttons[0]->isChecked());
        EXPECT_FALSE(dialog->new_layer->isChecked());
        EXPECT_TRUE(dialog->ignore_2d->isChecked());
        EXPECT_FALSE(dialog->ignore_3d->isChecked());
        checked = true;
        // Rejecting the dialog cancels the read, which is why the second read returns 0.
        dialog->reject();
    });
    ObjectListHolder second;
    EXPECT_EQ(read_dxf_asking(nullptr, in.c_str(), &second.list), 0);
    EXPECT_TRUE(checked);

    Tree tree;
    const std::string out = dir / "out.dxf";
    in_dialog<CDxfSaveOptionsDlg>([](CDxfSaveOptionsDlg* dialog) {
        dialog->layer_buttons[2]->click();
        type(dialog->name_edit, "WALLS");
        dialog->color_buttons[2]->click();
        type(dialog->color_edit, "7");
        dialog->type_buttons[1]->click();
        dialog->accept();
    });
    // An accepted save returns 1 and the rejected save below returns 0.
    EXPECT_EQ(write_dxf_asking(nullptr, out.c_str(), tree.object), 1);
    checked = false;
    in_dialog<CDxfSaveOptionsDlg>([&checked](CDxfSaveOptionsDlg* dialog) {
        EXPECT_TRUE(dialog->layer_buttons[0]->isChecked());
        EXPECT_EQ(dialog->name_edit->text(), "0");
        EXPECT_TRUE(dialog->color_buttons[0]->isChecked());
        EXPECT_EQ(dialog->color_edit->text(), "1");
        EXPECT_TRUE(dialog->type_buttons[0]->isChecked());
        checked = true;
        dialog->reject();
    });
    EXPECT_EQ(write_dxf_asking(nullptr, out.c_str(), tree.object), 0);
    EXPECT_TRUE(checked);
}

// Every message of a DXF read or write, the good load's note included, is
// shown with the normal cursor; the wait cursor is gone afterwards.
TEST(DxfFileDialogs, MessagesAreShownWithoutTheWaitCursor)
{
    TempDir dir;
    const std::string good = dir.write_file("good.dxf", SMALL_FACE);
    const std::string damaged = dir.write_file("damaged.dxf", "0\nSECTION\n2\nENTITIES\n0\n");
    const std::string unwritable = dir / "no/such/folder/out.dxf";
    struct Case {
        const char* what;
        bool read;
        std::string path;
        std::string message;
    };
    // Two reads and one write, each expected to produce exactly one message; the damaged file's
    // message names its path.
    const Case cases[] = {
        {"rescaled load", true, good, "Note: Object(s) have been rescaled/repositioned"},
        {"damaged file", true, damaged, "Error in file format\n\nReading file " + damaged},
        {"file not created", false, unwritable, "Can't create output file"},
    };
    Tree tree;
    for (const Case& c : cases) {
        // A fresh recorder per case, so each case counts only its own messages.
        CursorAtMessages messages;
        ObjectListHolder objects;
        if (c.read) {
            in_dialog<CDxfLoadOptionsDlg>([](CDxfLoadOptionsDlg* dialog) { dialog->accept(); });
            read_dxf_asking(nullptr, c.path.c_str(), &objects.list);
        } else {
            in_dialog<CDxfSaveOptionsDlg>([](CDxfSaveOptionsDlg* dialog) { dialog->accept(); });
            write_dxf_asking(nullptr, c.path.c_str(), tree.object);
        }
        // ASSERT stops the case before shown[0] is read when no message came.
        ASSERT_EQ(messages.shown.size(), 1u) << c.what;
        EXPECT_EQ(messages.shown[0].text, c.message) << c.what;
        EXPECT_NE(messages.shown[0].cursor, Qt::WaitCursor) << c.what;
        // No override cursor left set means the wait cursor was taken down after the call.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.what;
    }
}

} // namespace
