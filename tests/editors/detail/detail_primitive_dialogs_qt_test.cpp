// The primitive dialogs: each opens with its defaults, refuses a section
// count outside its range with the focus on it, and on OK hands back what was
// typed; make_primitive asks for the type first.
#include "editors/detail/dialogs/primitive_dialogs.h"
#include "platform/ui/command_ids.h"

#include "core/model/object.h"
#include "tests/geometry/mesh/mesh_builders.h"
#include "tests/support/dialog_play.h"
#include "tests/support/message_recorder.h"
#include "tests/support/prompt_script.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(PrimitiveDialogs, EveryCountIsCheckedAgainstItsRange)
{
    for (int k = 0; k < PRIMITIVE_KINDS; k++) {
        const PrimitiveKind kind = PrimitiveKind(k);
        const PrimitiveForm& form = primitive_form(kind);
        for (int i = 0; i < form.field_count; i++) {
            const PrimitiveField& f = form.fields[i];
            if (f.kind != FIELD_COUNT)
                continue;
            MessageRecorder messages;
            CPrimitivePropDlg dialog(kind);
            bool below_refused = false, above_refused = false;
            in_dialog<CPrimitivePropDlg>([&](CPrimitivePropDlg* d) {
                // The defaults are shown.
                EXPECT_EQ(d->edit(i)->text().toDouble(), f.initial) << form.caption << i;
                type(d->edit(i), QString::number(f.min - 1));
                d->accept();
                below_refused = d->isVisible() && messages.count() == 1;
                type(d->edit(i), QString::number(f.max + 1));
                d->accept();
                above_refused = d->isVisible() && messages.count() == 2;
                EXPECT_TRUE(d->edit(i)->hasFocus() || !QApplication::focusWidget()) << form.caption;
                type(d->edit(i), QString::number(f.max));
                d->accept();
            });
            ASSERT_EQ(dialog.DoModal(), IDOK) << form.caption;
            EXPECT_TRUE(below_refused) << form.caption << " " << f.label;
            EXPECT_TRUE(above_refused) << form.caption << " " << f.label;
            EXPECT_EQ(dialog.values.v[i], double(f.max)) << form.caption;
        }
    }
}

TEST(PrimitiveDialogs, MakePrimitiveAsksTheTypeThenTheForm)
{
    MessageRecorder messages;
    {
        PromptScript prompts;
        prompts.answer("3"); // Torus
        in_dialog<CPrimitivePropDlg>([](CPrimitivePropDlg* d) {
            EXPECT_EQ(d->windowTitle(), "Torus Properties");
            EXPECT_TRUE(d->check(4)->isChecked()); // Stagger Points
            type(d->edit(3), "8");
            d->accept();
        });
        ObjectPtr torus(make_primitive(nullptr));
        ASSERT_NE(torus, nullptr);
        EXPECT_STREQ(torus->name, "TORUS");
        EXPECT_EQ(torus->point_count, 24 * 8);
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked()[0].prompt, "Primitive &Type:");
        EXPECT_EQ(prompts.asked()[0].items.size(), 6u);
    }
    {
        // Cancel in the type list builds nothing and opens no form.
        PromptScript prompts;
        prompts.cancel();
        EXPECT_EQ(make_primitive(nullptr), nullptr);
    }
    {
        // An odd staggered torus is refused by the builder after OK.
        PromptScript prompts;
        prompts.answer("3");
        in_dialog<CPrimitivePropDlg>([](CPrimitivePropDlg* d) {
            type(d->edit(3), "7");
            d->accept();
        });
        EXPECT_EQ(make_primitive(nullptr), nullptr);
        EXPECT_EQ(messages.last_text(),
                  "\"Tube Sections\" must be even to stagger points - torus only");
    }
    {
        // Cancel in the form.
        in_dialog<CPrimitivePropDlg>([](CPrimitivePropDlg* d) { d->reject(); });
        EXPECT_EQ(make_deform_tool(nullptr), nullptr);
        in_dialog<CPrimitivePropDlg>([](CPrimitivePropDlg* d) {
            EXPECT_EQ(d->windowTitle(), "Deform Tool Properties");
            type(d->edit(1), "2");
            d->accept();
        });
        ObjectPtr tool(make_deform_tool(nullptr));
        ASSERT_NE(tool, nullptr);
        EXPECT_STREQ(tool->name, "DTOOL_2_3_3");
    }
}

} // namespace
