// The subgroup and magnetism dialogs: their rules by tables, and the
// dialogs run modally offscreen, played by a timer as a user would.
#include "editors/detail/dialogs/magnetism_dlg.h"
#include "editors/detail/dialogs/magnetism_rules.h"
#include "editors/detail/dialogs/subgroup_dialogs.h"
#include "editors/detail/dialogs/subgroup_rules.h"

#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "platform/ui/command_ids.h"
#include "tests/support/dialog_play.h"
#include "tests/support/message_recorder.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// An object with subgroups ARM (3 faces) and LEG (5 faces), in that order.
struct Skin {
    Skin()
    {
        object = new_object_geometry(0, 0, 0);
        // Each add puts its subgroup at the head of the list, so LEG, added first, ends up last:
        // ARM, then LEG.
        add("LEG", 5);
        add("ARM", 3);
    }
    ~Skin() { free_object(object, nullptr); }
    void add(const char* name, int faces)
    {
        Subgroup* s = new_subgroup(name);
        // The face indices are zero-filled; only face_count matters to the labels under test.
        s->faces = static_cast<uint16_t*>(mem_alloc(faces * sizeof(uint16_t), MEMF_CLEAR));
        s->face_count = uint16_t(faces);
        list_add_head(&object->subgroups, &s->node);
    }
    Object* object;
};

TEST(SubgroupRules, ProposedBoneSubgroupNamesFitANameField)
{
    struct Case {
        const char* bone;
        int kind;
        const char* want;
    } cases[] = {
        {"ELBOW", 2, "ELBOW.BG"},
        {"ELBOW", 1, "ELBOW.SM"},
        {"FOURTEEN_CHARS", 1, "FOURTEEN_CHARS.SM"},
        {"FIFTEEN_CHARS_X", 2, "FIFTEEN_CHARS_.BG"},
        {"SEVENTEEN_CHARS_X", 1, "SEVENTEEN_CHAR.SM"},
    };
    for (const Case& c : cases) {
        char field[NAME_SIZE] = {};
        // At most NAME_SIZE bytes are copied, so a long bone name fills the field with no
        // terminating zero, as a fixed-size name field would.
        std::memcpy(field, c.bone, std::min(std::strlen(c.bone), std::size_t(NAME_SIZE)));
        const std::string got = proposed_bone_subgroup_name(field, c.kind);
        // The result keeps at most 14 characters of the bone name and adds .BG for kind 2 or .SM
        // for kind 1, so FIFTEEN_CHARS_X loses its final X.
        EXPECT_EQ(got, c.want);
        // Fourteen name characters plus the three-character suffix give the 17-character ceiling.
        EXPECT_LE(got.size(), 17u) << c.bone;
    }
    // A field without its terminating zero is read no further than its size.
    char full[NAME_SIZE];
    std::memset(full, 'A', NAME_SIZE);
    // The unterminated field yields 14 A's followed by .BG.
    EXPECT_EQ(proposed_bone_subgroup_name(full, 2), "AAAAAAAAAAAAAA.BG");
}

TEST(SubgroupRules, NamesAndLabels)
{
    Skin skin;
    EXPECT_EQ(subgroup_faces_label(find_subgroup_named(skin.object, "LEG")), "5 Faces");
    EXPECT_EQ(subgroup_faces_label(nullptr), "");
    // Lookup is case-sensitive, so lowercase leg does not find LEG.
    EXPECT_EQ(find_subgroup_named(skin.object, "leg"), nullptr) << "names match exactly";
    EXPECT_STREQ(subgroup_name_refusal(""), "Please enter a subgroup name");
    // Names of up to 17 characters are accepted and 18 are refused, matching the longest name
    // proposed_bone_subgroup_name produces.
    EXPECT_NE(subgroup_name_refusal(std::string(18, 'A')), nullptr);
    EXPECT_EQ(subgroup_name_refusal(std::string(17, 'A')), nullptr);
}

TEST(MagnetismRules, RadiusAndMinimumAreChecked)
{
    struct Case {
        float radius, percent, minimum;
        bool accepted;
    } cases[] = {
        {10, 10, 3, true},   {10, 0, 0, true},    {10, 100, 10, true},
        {0, 10, 0, false},   {-1, 10, 0, false},  {10, 10, 11, false},
        {10, 10, -1, false}, {10, 101, 3, false}, {10, -1, 3, false},
    };
    // By the table, radius must be above 0, percent must lie within 0..100 inclusive, and minimum
    // within 0..radius inclusive. For example, 10, 100, 10 is accepted at both upper bounds.
    for (const Case& c : cases) {
        MagnetismSettings s;
        s.radius = c.radius;
        s.percentAtRadius = c.percent;
        s.minimumRadius = c.minimum;
        // magnetism_refusal returns nullptr to accept; otherwise it returns a refusal text.
        EXPECT_EQ(magnetism_refusal(s) == nullptr, c.accepted)
            << c.radius << " " << c.percent << " " << c.minimum;
    }
}

TEST(MagnetismDialog, RefusesAZeroRadiusAndCopiesBackOnlyOnOk)
{
    // The recorder captures the message boxes the dialog raises, so refusals can be counted and
    // answered without being shown.
    MessageRecorder messages;
    MagnetismSettings settings;
    in_dialog<CMagnetismDlg>([&](CMagnetismDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Magnetism Parameters");
        // A radius of 10 and the first curve are the defaults shown.
        EXPECT_EQ(d->radius->text(), "10");
        EXPECT_TRUE(d->curves[0]->isChecked());
        type(d->radius, "0");
        press(d, QDialogButtonBox::Ok);
        EXPECT_TRUE(d->isVisible()) << "a radius of 0 is refused";
        type(d->radius, "25");
        // A minimum of 30 exceeds the radius of 25, which is refused like the 10, 10, 11 case.
        type(d->minimum, "30");
        press(d, QDialogButtonBox::Ok);
        EXPECT_TRUE(d->isVisible()) << "a minimum above the radius is refused";
        type(d->minimum, "5");
        d->curves[2]->click();
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(run_magnetism_dialog(&settings, nullptr), 1);
    // There is one message for each refused OK: the zero radius and the minimum above the radius.
    EXPECT_EQ(messages.count(), 2u);
    EXPECT_EQ(settings.radius, 25.0f);
    EXPECT_EQ(settings.minimumRadius, 5.0f);
    // The settings receive the dialog's values only after the accepted OK.
    EXPECT_EQ(settings.curve, 2);
}

TEST(SubgroupListDialog, ShowsTheCountAndChoosesTheSelection)
{
    Skin skin;
    CSubgroupListDlg dialog;
    // object must be set before DoModal so the list can be filled from its subgroups.
    dialog.object = skin.object;
    in_dialog<CSubgroupListDlg>([](CSubgroupListDlg* d) {
        // Entries follow the subgroup list order, and the first starts selected, so its face count
        // shows at once.
        EXPECT_EQ(d->list->count(), 2);
        EXPECT_EQ(d->list->item(0)->text(), "ARM");
        EXPECT_EQ(d->faces->text(), "3 Faces");
        d->list->setCurrentRow(1);
        EXPECT_EQ(d->faces->text(), "5 Faces");
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(dialog.DoModal(), int(IDOK));
    // OK leaves the selected row's subgroup pointer in chosen.
    EXPECT_EQ(dialog.chosen, find_subgroup_named(skin.object, "LEG"));
}

TEST(SubgroupNameDialog, TypedNamesAreUpperCaseAndAnExistingOneAsksFirst)
{
    Skin skin;
    MessageRecorder messages;
    CSubgroupNameDlg dialog;
    dialog.object = skin.object;
    dialog.name = "NEW";
    in_dialog<CSubgroupNameDlg>([&](CSubgroupNameDlg* d) {
        // A preset name goes into the editable field instead of being replaced by the first entry.
        EXPECT_EQ(d->names->currentText(), "NEW") << "a given name stays in the field";
        d->names->lineEdit()->clear();
        press(d, QDialogButtonBox::Ok);
        ASSERT_EQ(messages.count(), 1u);
        // An empty name raises subgroup_name_refusal's message and keeps the dialog open.
        EXPECT_EQ(messages.last_text(), "Please enter a subgroup name");
        type(d->names->lineEdit(), "leg");
        // The face label looks up the typed text with its exact case, so lowercase leg finds
        // nothing.
        EXPECT_EQ(d->faces->text(), "") << "no entry is named exactly leg";
        // The recorder gives No as the answer to the next question.
        messages.answer(ANSWER_NO);
        press(d, QDialogButtonBox::Ok);
        // On OK the name is upper-cased to LEG, which matches an existing subgroup, so the dialog
        // asks before replacing it.
        EXPECT_EQ(messages.last_text(), "Replace existing subgroup with same name ?");
        EXPECT_TRUE(d->isVisible()) << "No stays in the dialog";
        EXPECT_EQ(d->names->currentText(), "LEG");
        // After No, the field holds the upper-cased name, fully selected so it can be retyped.
        EXPECT_EQ(d->names->lineEdit()->selectedText(), "LEG");
        messages.answer(ANSWER_YES);
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(dialog.DoModal(), int(IDOK));
    EXPECT_EQ(dialog.name, "LEG");
    // Yes accepts, and replace points at the existing LEG subgroup.
    EXPECT_EQ(dialog.replace, find_subgroup_named(skin.object, "LEG"));

    // A new typed name is stored in upper case and replaces nothing.
    dialog.name = "";
    in_dialog<CSubgroupNameDlg>([](CSubgroupNameDlg* d) {
        // With no preset name, the dialog falls back to the first entry, ARM.
        EXPECT_EQ(d->faces->text(), "3 Faces") << "the first entry starts selected";
        type(d->names->lineEdit(), "wrist");
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(dialog.DoModal(), int(IDOK));
    EXPECT_EQ(dialog.name, "WRIST");
    // WRIST matches no subgroup, so nothing is replaced and no question is asked.
    EXPECT_EQ(dialog.replace, nullptr);
}

TEST(SubgroupNameDialog, ChoosingAnEntryReplacesWithoutAsking)
{
    Skin skin;
    MessageRecorder messages;
    CSubgroupNameDlg dialog;
    dialog.object = skin.object;
    in_dialog<CSubgroupNameDlg>([](CSubgroupNameDlg* d) {
        d->names->setCurrentIndex(1);
        // Emitting activated stands for a user choosing from the drop-down; in Qt, setCurrentIndex
        // by itself does not emit activated.
        emit d->names->activated(1);
        EXPECT_EQ(d->faces->text(), "5 Faces");
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(dialog.DoModal(), int(IDOK));
    // A name picked from the list replaces that subgroup directly, so no message is raised.
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_EQ(dialog.replace, find_subgroup_named(skin.object, "LEG"));
}

TEST(BoneSubgroupsDialog, BrowseWritesTheChosenNameIntoItsField)
{
    Skin skin;
    CBoneSubgroupsDlg dialog;
    dialog.skin = skin.object;
    dialog.big = "ARM";
    in_dialog<CBoneSubgroupsDlg>([](CBoneSubgroupsDlg* d) {
        // With a skin set, the browse buttons are enabled.
        EXPECT_TRUE(d->smallBrowse->isEnabled());
        // The name dialog that the small field's Browse opens is played by this nested play,
        // queued before the click.
        in_dialog<CSubgroupNameDlg>([](CSubgroupNameDlg* n) {
            n->names->setCurrentIndex(1);
            emit n->names->activated(1);
            press(n, QDialogButtonBox::Ok);
        });
        d->smallBrowse->click();
        EXPECT_EQ(d->smallEdit->text(), "LEG");
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(dialog.DoModal(), int(IDOK));
    // big keeps its preset ARM, and small receives the browsed LEG.
    EXPECT_EQ(dialog.big, "ARM");
    EXPECT_EQ(dialog.small, "LEG");

    // This dialog is run with no skin set.
    CBoneSubgroupsDlg lone;
    in_dialog<CBoneSubgroupsDlg>([](CBoneSubgroupsDlg* d) {
        EXPECT_FALSE(d->bigBrowse->isEnabled()) << "no skin, nothing to browse";
        press(d, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(lone.DoModal(), int(IDCANCEL));
}

} // namespace
