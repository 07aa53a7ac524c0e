// The attribute sheet on screen (offscreen): page sets swapped while it runs,
// OK and Cancel on the entry pages, a texture module's pages joining and
// leaving, Apply then Cancel, the pages' own rules and the preview that
// renders again after every change.
#include "render/ui/attrib_sheet.h"

#include "core/kernel/message_sink.h"
#include "core/kernel/strings.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/controls/num_edit.h"
#include "render/renderer/renderer.h"
#include "render/ui/attrib_command.h"
#include "render/ui/attrib_entry_pages.h"
#include "render/ui/attrib_maps_page.h"
#include "render/ui/attrib_pages.h"
#include "render/ui/attrib_preview.h"
#include "render/ui/attrib_texture_host.h"
#include "tests/render/ui/attrib_test_objects.h"
#include "tests/support/message_recorder.h"
#include "tests/support/prompt_script.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Appends a brush with full mix, identity axes and a 32 x 1 x 32 size. It returns the entry so
// that callers can change it further.
MapEntry* add_brush(Object* o, const char* name, const char* label)
{
    MapEntry* brush = new_map(1);
    brush->name = str_dup(name);
    set_name_field(brush->brush.label, label);
    brush->brush.mix = 1.0f;
    brush->brush.word = 255;
    brush->axes.frame = identity_frame();
    brush->axes.size = Vector{32, 1, 32};
    list_add_tail(&o->maps, &brush->node);
    return brush;
}

// Appends a texture entry with full mix, params[0] at 32 and an 8-unit cube of axes. Under the
// fixture's name "testmod_position.qtx" it loads as a module with Scale, Tint and Extra pages.
MapEntry* add_texture(Object* o, const char* name, const char* label)
{
    MapEntry* texture = new_map(0);
    texture->name = str_dup(name);
    set_name_field(texture->texture.label, label);
    texture->texture.mix = 1.0f;
    texture->texture.params[0] = 32.0f;
    texture->axes.frame = identity_frame();
    texture->axes.size = Vector{8, 8, 8};
    list_add_tail(&o->maps, &texture->node);
    return texture;
}

// Lists the page titles in tab order, so tests can tell which page set is up.
std::vector<std::string> titles(const CPropertySheet& sheet)
{
    std::vector<std::string> list;
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        list.push_back(sheet.GetPage(i)->title().toStdString());
    return list;
}

class AttribSheetTest : public testing::Test {
protected:
    // Each test gets a fresh sphere coloured through color[1], with a brush at row 0 and a texture
    // at row 1.
    void SetUp() override
    {
        object = new_object();
        object->type = SHAPE_SPHERE;
        object->size = Vector{40, 40, 40};
        object->color[1] = 255;
        object->color[2] = object->color[3] = 0;
        add_brush(object, "/img/wood.png", "WOOD");
        add_texture(object, "testmod_position.qtx", "POS");
    }
    void TearDown() override { free_object(object, nullptr); }

    // Opens the pages of the entry at row, as Properties does.
    void open_entry(CAttribSheet& sheet, int row)
    {
        // These ASSERTs stop only this helper, so the caller goes on after a failure.
        ASSERT_TRUE(sheet.SetActivePage(sheet.GetPageIndex(sheet.maps())));
        sheet.maps()->list->setCurrentRow(row);
        // OnProperties only marks the request pending. Processing events lets the sheet carry out
        // the swap to the entry pages.
        sheet.maps()->OnProperties();
        EXPECT_TRUE(sheet.maps()->pending);
        QApplication::processEvents();
    }

    Object* object = nullptr;
};

TEST_F(AttribSheetTest, BrushPagesSwapInAndOkKeepsTheirValues)
{
    CAttribSheet sheet;
    ASSERT_EQ(sheet.LoadFromObject(object), 1);
    sheet.Open();
    sheet.show();
    // The object pages come up first.
    EXPECT_EQ(titles(sheet),
              (std::vector<std::string>{"Basic", "Special", "Misc.", "Light", "Maps"}));
    ASSERT_TRUE(sheet.SetActivePage(4));
    // The list shows one row per entry plus an empty end row.
    EXPECT_EQ(sheet.maps()->list->count(), 3); // two entries and the end row

    open_entry(sheet, 0);
    // Opening a brush swaps in its four pages, with General in front.
    EXPECT_EQ(titles(sheet), (std::vector<std::string>{"General", "Names", "Wrapping", "Usage"}));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.model().entryMode, ENTRY_BRUSH);
    // While an entry's pages are open, loading attributes from the preview panel is turned off.
    EXPECT_FALSE(sheet.preview()->load->isEnabled());
    // A page's controls are filled the first time it is shown, so Names is still empty before it
    // has been in front.
    EXPECT_EQ(sheet.brushNames()->label->text(), "") << "Names is not shown yet";
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.brushNames()->label->text(), "WOOD");
    sheet.brushNames()->label->setText("OAK");

    // OK returns to the object pages and keeps the value; the sheet runs on.
    sheet.accept();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(titles(sheet),
              (std::vector<std::string>{"Basic", "Special", "Misc.", "Light", "Maps"}));
    EXPECT_EQ(sheet.GetActivePage(), sheet.maps());
    EXPECT_EQ(sheet.model().entryMode, ENTRY_NONE);
    EXPECT_FALSE(sheet.maps()->pending);
    EXPECT_EQ(sheet.maps()->busy, 0);
    EXPECT_TRUE(sheet.preview()->load->isEnabled());
    EXPECT_EQ(std::string(map_at(&sheet.model().maps, 0)->brush.label), "OAK");
    EXPECT_EQ(sheet.maps()->list->item(0)->text(), "OAK");

    // Cancel drops what the entry pages hold.
    open_entry(sheet, 0);
    ASSERT_TRUE(sheet.SetActivePage(1));
    sheet.brushNames()->label->setText("PINE");
    // reject on the entry pages drops the edit, and the sheet keeps running.
    sheet.reject();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(std::string(map_at(&sheet.model().maps, 0)->brush.label), "OAK");
    // The object itself is written only by the Attributes command.
    EXPECT_EQ(std::string(map_at(&object->maps, 0)->brush.label), "WOOD");
}

TEST_F(AttribSheetTest, StaleOrRefusedRequestsChangeNothing)
{
    CAttribSheet sheet;
    ASSERT_EQ(sheet.LoadFromObject(object), 1);
    sheet.Open();
    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(4));
    // Not pending: ignored.
    EXPECT_EQ(sheet.OnMapProperties(0, map_at(&sheet.model().maps, 0)), 0);
    // Pending, but another entry stands at the row now.
    sheet.maps()->pending = true;
    ++sheet.maps()->busy;
    // busy is raised the way the list would raise it. The refused call returns 0, clears both
    // pending and busy, and leaves the five object pages in place.
    EXPECT_EQ(sheet.OnMapProperties(0, map_at(&sheet.model().maps, 1)), 0);
    EXPECT_FALSE(sheet.maps()->pending);
    EXPECT_EQ(sheet.maps()->busy, 0);
    EXPECT_EQ(sheet.GetPageCount(), 5);
    EXPECT_EQ(sheet.model().entryMode, ENTRY_NONE);
}

TEST_F(AttribSheetTest, TexturePagesJoinLeaveAndCloseWithTheEntry)
{
    CAttribSheet sheet;
    ASSERT_EQ(sheet.LoadFromObject(object), 1);
    sheet.Open();
    sheet.show();
    open_entry(sheet, 1);
    // The texture entry's module loaded and added its pages after General and Names.
    ASSERT_NE(sheet.textureModule(), nullptr);
    EXPECT_EQ(titles(sheet),
              (std::vector<std::string>{"General", "Names", "Scale", "Tint", "Extra"}));
    CAttribTextureHost& host = sheet.textureHost();
    // There is one proxy for each module page: 3 proxies, and 5 pages in the host once General and
    // Names are counted.
    ASSERT_EQ(host.proxies().size(), 3u);
    EXPECT_EQ(host.page_count(), 5);
    // active_page reports only module pages, so it is null while General is in front.
    EXPECT_EQ(host.active_page(), nullptr); // General is in front

    // A module page leaves while the sheet runs: the others stay.
    void* tint = host.proxies()[1]->module_page();
    // Removing a module page by its handle drops its tab and its proxy, and the other pages keep
    // their order.
    host.remove_page(tint);
    EXPECT_EQ(titles(sheet), (std::vector<std::string>{"General", "Names", "Scale", "Extra"}));
    EXPECT_EQ(host.proxies().size(), 2u);
    // Index 2 is now Scale, the page of the first proxy.
    ASSERT_TRUE(sheet.SetActivePage(2));
    EXPECT_EQ(host.active_page(), host.proxies()[0]->module_page());
    auto* scale = host.proxies()[0]->module_widget()->findChild<CNumEdit*>();
    ASSERT_NE(scale, nullptr);
    // The Scale field shows the entry's params[0], which add_texture set to 32.
    EXPECT_EQ(scale->text(), "32");
    scale->selectAll();
    QTest::keyClicks(scale, "50");

    // OK reads the module's values into the entry and closes its pages; the
    // sheet stays open.
    sheet.accept();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.GetPageCount(), 5);
    EXPECT_EQ(sheet.textureModule(), nullptr);
    EXPECT_TRUE(host.proxies().empty());
    // The value typed into the module page, 50, reaches params[0] of the model's entry.
    EXPECT_FLOAT_EQ(map_at(&sheet.model().maps, 1)->texture.params[0], 50.0f);
}

TEST_F(AttribSheetTest, MissingTextureModuleLeavesGeneralAndNames)
{
    // The texture entry now names a module file that is not there.
    set_name_field(map_at(&object->maps, 1)->texture.label, "GONE");
    str_free(map_at(&object->maps, 1)->name);
    map_at(&object->maps, 1)->name = str_dup("no_such_texture.qtx");
    // The recorder is set up before the sheet opens, so it catches the failure message.
    MessageRecorder messages;
    CAttribSheet sheet;
    ASSERT_EQ(sheet.LoadFromObject(object), 1);
    sheet.Open();
    sheet.show();
    open_entry(sheet, 1);
    // Without a module, only General and Names come up.
    EXPECT_EQ(titles(sheet), (std::vector<std::string>{"General", "Names"}));
    EXPECT_EQ(messages.last_text(), "failed to load texture module");
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.textureNames()->module->text(), "no_such_texture.qtx");
    sheet.reject();
    // reject brings back all five object pages.
    EXPECT_EQ(sheet.GetPageCount(), 5);
}

// Runs Object/Attributes, with `drive` acting on the sheet once it shows.
int run_attributes(Object* object, std::function<void(CAttribSheet&)> drive)
{
    // The zero-delay timer fires once edit_attributes is running its event loop. drive then acts
    // on the first visible sheet, and the test fails if no sheet shows.
    QTimer::singleShot(0, [drive] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* sheet = qobject_cast<CAttribSheet*>(w); sheet && sheet->isVisible()) {
                drive(*sheet);
                return;
            }
        ADD_FAILURE() << "no sheet";
    });
    // The result is what edit_attributes returns after drive closes the sheet: 0 after Cancel and
    // 1 after OK in the test below.
    return edit_attributes(object, AttribServices{}, nullptr, {});
}

TEST_F(AttribSheetTest, CancelAfterApplyLeavesTheObjectAndOkStores)
{
    const uint8_t hardness = object->properties[PROPERTY_HARDNESS];
    // Types 99 into hardness, picks the second quickdraw button, and applies.
    auto change = [](CAttribSheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(0));
        CNumEdit* edit = sheet.basic()->hardness.edit;
        edit->selectAll();
        QTest::keyClicks(edit, "99");
        sheet.basic()->quickdraw[1]->click();
        ASSERT_TRUE(sheet.Apply());
    };
    // Apply followed by Cancel: the command returns 0, and the object keeps both its hardness and
    // its brush label. Apply on its own does not write the object.
    EXPECT_EQ(run_attributes(object,
                             [&](CAttribSheet& sheet) {
                                 change(sheet);
                                 sheet.reject();
                             }),
              0);
    EXPECT_EQ(object->properties[PROPERTY_HARDNESS], hardness);
    EXPECT_EQ(std::string(map_at(&object->maps, 0)->brush.label), "WOOD");

    // Apply followed by OK: the command returns 1, and the object gets hardness 99 and quickdraw
    // 1, which also sets OBJ_BOX_DISPLAY in its flags.
    EXPECT_EQ(run_attributes(object,
                             [&](CAttribSheet& sheet) {
                                 change(sheet);
                                 sheet.accept();
                             }),
              1);
    EXPECT_EQ(object->properties[PROPERTY_HARDNESS], 99);
    EXPECT_EQ(object->properties[PROPERTY_QUICKDRAW], 1);
    EXPECT_NE(object->flags & OBJ_BOX_DISPLAY, 0);
}

TEST_F(AttribSheetTest, EditAxesEndsTheSheetAndShowsItAgainAsItWas)
{
    int rounds = 0;
    bool toolRan = false;
    // On the first showing, the timer selects the brush on Maps and asks for Edit Axes, which ends
    // that showing of the sheet.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* sheet = qobject_cast<CAttribSheet*>(w); sheet && sheet->isVisible()) {
                ++rounds;
                ASSERT_TRUE(sheet->SetActivePage(4));
                sheet->maps()->list->setCurrentRow(0);
                sheet->maps()->OnEditAxes();
                return;
            }
    });
    // The axis tool receives the object and the brush's axes. It moves the origin to 1, 2, 3 and
    // returns true, and its own timer accepts the sheet when it shows again.
    const AttribAxisTool tool = [&](Object*, FrameSize& axes) {
        toolRan = true;
        axes.frame.origin = Vector{1, 2, 3};
        // The sheet comes back with the Maps page in front; OK ends it.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* sheet = qobject_cast<CAttribSheet*>(w); sheet && sheet->isVisible()) {
                    ++rounds;
                    EXPECT_EQ(sheet->GetActivePage(), sheet->maps());
                    EXPECT_FALSE(sheet->maps()->pending);
                    sheet->accept();
                }
        });
        return true;
    };
    // This automatic mark must be gone once the round ends, as the last check shows.
    map_at(&object->maps, 0)->brush.flags |= BRUSH_AUTO_AXES;
    // One call covers both showings: 2 rounds, then OK returns 1 with the tool's origin in the
    // object's brush.
    EXPECT_EQ(edit_attributes(object, AttribServices{}, nullptr, tool), 1);
    EXPECT_TRUE(toolRan);
    EXPECT_EQ(rounds, 2);
    const MapEntry* brush = map_at(&object->maps, 0);
    EXPECT_FLOAT_EQ(brush->axes.frame.origin.y, 2.0f);
    EXPECT_EQ(brush->brush.flags & BRUSH_AUTO_AXES, 0);
}

TEST_F(AttribSheetTest, LightAndSpecialPageRules)
{
    CAttribSheet sheet;
    ASSERT_EQ(sheet.LoadFromObject(object), 1);
    sheet.Open();
    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(3));
    CAttribPage3* light = sheet.light();
    EXPECT_EQ(light->currentTab(), 0);
    // Checking soft shadows also checks casts-shadows, and unchecking casts-shadows clears soft
    // shadows.
    light->softShadows->click();
    EXPECT_TRUE(light->castsShadows->isChecked());
    light->castsShadows->click();
    EXPECT_FALSE(light->softShadows->isChecked());
    light->lightSource->setChecked(true);
    // Another tab and back: the boxes stay as the user left them.
    ASSERT_TRUE(light->ShowTab(2));
    EXPECT_TRUE(sheet.model().surface.lightSource);
    ASSERT_TRUE(light->ShowTab(0));
    EXPECT_TRUE(light->lightSource->isChecked());
    // ShowTab returns false for index 4.
    EXPECT_FALSE(light->ShowTab(4));

    ASSERT_TRUE(sheet.SetActivePage(1));
    CAttribPage1* special = sheet.special();
    // A sphere has no faces: the all-faces boxes are disabled.
    EXPECT_FALSE(special->reflectAll->isEnabled());
    // Glass sets the refraction field to 1.22 and marks the page modified. Leaving the page stores
    // 1.22 into the model.
    special->glass->click();
    EXPECT_EQ(special->refraction.edit->text(), "1.22");
    EXPECT_TRUE(special->IsModified());
    ASSERT_TRUE(sheet.SetActivePage(0));
    EXPECT_DOUBLE_EQ(sheet.model().surface.refraction, 1.22);
}

TEST_F(AttribSheetTest, WrapChangeAsksAboutTheAxes)
{
    // Runs each answer to the wrap question. Yes leaves the page with automatic axes on, No leaves
    // it without them, and Cancel stays on Wrapping.
    for (int answer : {ANSWER_YES, ANSWER_NO, ANSWER_CANCEL}) {
        SCOPED_TRACE(answer);
        CAttribSheet sheet;
        ASSERT_EQ(sheet.LoadFromObject(object), 1);
        sheet.Open();
        sheet.show();
        open_entry(sheet, 0);
        ASSERT_TRUE(sheet.SetActivePage(2));
        MessageRecorder messages;
        messages.answer(answer);
        // Sphere wrap turns off repeat.
        sheet.wrapping()->wraps[WRAP_SPHERE]->click();
        EXPECT_FALSE(sheet.wrapping()->repeat->isEnabled());
        // The question comes on leaving Wrapping, and SetActivePage returns false when the answer
        // is Cancel.
        const bool left = sheet.SetActivePage(0);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last_text(),
                  "Wrapping type changed.  Do you want the\nbrush axes to be automatically "
                  "resized ?");
        EXPECT_EQ(left, answer != ANSWER_CANCEL);
        EXPECT_EQ(sheet.model().autoAxes, answer == ANSWER_YES ? 1 : 0);
        if (answer == ANSWER_YES) {
            EXPECT_FLOAT_EQ(sheet.model().entry.axes.size.y, 1.0f); // refitted for a sphere
        }
        if (answer == ANSWER_CANCEL) {
            // OK asks again; a second Cancel keeps the entry's pages open.
            messages.answer(ANSWER_CANCEL);
            // accept asks the same question again. A second Cancel keeps the brush's four pages up
            // and the sheet running.
            sheet.accept();
            EXPECT_EQ(sheet.model().entryMode, ENTRY_BRUSH);
            EXPECT_EQ(sheet.GetPageCount(), 4);
            EXPECT_TRUE(sheet.isVisible());
        }
        // reject then closes the entry pages without asking.
        sheet.reject();
        EXPECT_EQ(sheet.model().entryMode, ENTRY_NONE);
    }
}

TEST_F(AttribSheetTest, AddBrushInsertsBeforeTheSelection)
{
    AttribServices services;
    // The image browser service supplies the new brush's path and title, and the title becomes its
    // label.
    services.browseImage = [](QWidget*, std::string& path, std::string& title) {
        path = "/img/stone.png";
        title = "stone";
        return true;
    };
    CAttribSheet sheet(services);
    ASSERT_EQ(sheet.LoadFromObject(object), 1);
    sheet.Open();
    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(4));
    CAttribPage4* maps = sheet.maps();
    // With row 1 (the texture) selected, the new brush goes in before it at index 1, and the
    // selection stays on row 1, now the new brush.
    maps->list->setCurrentRow(1);
    ASSERT_TRUE(maps->addBrush->isEnabled());
    maps->addBrush->click();
    ASSERT_EQ(map_count(&sheet.model().maps), 3);
    EXPECT_EQ(std::string(map_at(&sheet.model().maps, 1)->brush.label), "stone");
    EXPECT_EQ(maps->list->currentRow(), 1);
    EXPECT_EQ(maps->list->item(1)->text(), "stone");
    // The empty end row: appended.
    maps->list->setCurrentRow(maps->list->count() - 1);
    maps->addBrush->click();
    EXPECT_EQ(std::string(map_at(&sheet.model().maps, 3)->brush.label), "stone");
    EXPECT_EQ(maps->list->count(), 5);
    // The last entry cannot move down. Moving it up puts it at row 2, so POS shifts to index 3.
    EXPECT_FALSE(maps->moveDown->isEnabled());
    maps->moveUp->click();
    EXPECT_EQ(maps->list->currentRow(), 2);
    EXPECT_EQ(std::string(map_at(&sheet.model().maps, 3)->texture.label), "POS");
}

// Idle steps until the preview wants no more; false when it never ends.
bool run_preview(CAttribSheet& sheet)
{
    // IdleStep returns true while work remains, and the 100000-step limit bounds the wait.
    for (int i = 0; i < 100000; ++i)
        if (!sheet.IdleStep())
            return true;
    return false;
}

// The colour at the centre of the preview.
std::array<int, 3> centre(const CAttribSheet& sheet)
{
    const CImageTarget& target = sheet.preview()->window->target;
    // Each pixel takes three bytes in the row. They are read in reverse so that the result comes
    // out red, green, blue, matching the tests' use of index 0 as red.
    const uint8_t* px = target.ImageRow(target.height / 2) + 3 * (target.width / 2);
    return {px[2], px[1], px[0]};
}

TEST_F(AttribSheetTest, PreviewRendersAgainAfterEveryChange)
{
    // The test texture would colour the sample by position: plain colours only.
    free_map_list(&object->maps);
    CAttribSheet sheet;
    ASSERT_EQ(sheet.LoadFromObject(object), 1);
    sheet.Open();
    sheet.show();
    ASSERT_TRUE(run_preview(sheet));
    EXPECT_TRUE(sheet.preview()->done());
    // The sample shows the fixture's colour, with red well above both green and blue.
    auto red = centre(sheet);
    EXPECT_GT(red[0], 40);
    EXPECT_GT(red[0], red[1] + 20);
    EXPECT_GT(red[0], red[2] + 20);

    // A page applies a new colour: the render starts again and shows it.
    sheet.model().surface.color = 0x00ff0000;
    ASSERT_TRUE(sheet.SetActivePage(0));
    sheet.basic()->UpdateData(false);
    sheet.basic()->SetModified(true);
    ASSERT_TRUE(sheet.Apply());
    // Apply only marks a rebuild; the next IdleStep carries it out.
    EXPECT_TRUE(sheet.RebuildPending());
    EXPECT_TRUE(sheet.IdleStep());
    EXPECT_FALSE(sheet.preview()->done());
    EXPECT_EQ(centre(sheet), (std::array<int, 3>{0, 0, 0})) << "cleared before rendering";
    ASSERT_TRUE(run_preview(sheet));
    auto blue = centre(sheet);
    EXPECT_GT(blue[2], blue[0] + 20);

    // The popup menu's choice restarts it with the scanline renderer.
    sheet.preview()->SetChoice(PREVIEW_SCAN);
    EXPECT_TRUE(sheet.RebuildPending());
    sheet.IdleStep();
    EXPECT_EQ(sheet.preview()->scene().mode, 4u);
    ASSERT_TRUE(run_preview(sheet));
    blue = centre(sheet);
    EXPECT_GT(blue[2], blue[0] + 20);
    // The same choice again changes nothing.
    sheet.preview()->SetChoice(PREVIEW_SCAN);
    EXPECT_FALSE(sheet.RebuildPending());

    // The object itself as the sample: no size choice, the scanline renderer.
    sheet.preview()->SetChoice(PREVIEW_DEFAULT);
    // Choosing the object itself as the sample turns off the size buttons. It rebuilds with mode 4
    // under the default choice, matching what preview_render_mode gives for PREVIEW_OBJECT.
    sheet.preview()->shapes[PREVIEW_OBJECT]->click();
    EXPECT_FALSE(sheet.preview()->sizes[0]->isEnabled());
    EXPECT_TRUE(sheet.RebuildPending());
    sheet.IdleStep();
    EXPECT_EQ(sheet.preview()->scene().mode, 4u);
    ASSERT_TRUE(run_preview(sheet));
    blue = centre(sheet);
    EXPECT_GT(blue[2], blue[0] + 20);
}

} // namespace

namespace {

TEST_F(AttribSheetTest, EnvironmentUsageForcesSphereWrapAndRefitsAutomaticAxes)
{
    // The brush has automatic axes and an off-centre origin, which the refit is expected to reset.
    map_at(&object->maps, 0)->brush.flags |= BRUSH_AUTO_AXES;
    map_at(&object->maps, 0)->axes.frame.origin = Vector{5, 5, 5};
    CAttribSheet sheet;
    ASSERT_EQ(sheet.LoadFromObject(object), 1);
    sheet.Open();
    sheet.show();
    open_entry(sheet, 0);
    ASSERT_EQ(sheet.model().autoAxes, 1);
    ASSERT_TRUE(sheet.SetActivePage(2)); // Wrapping, shown once
    ASSERT_TRUE(sheet.SetActivePage(3));
    MessageRecorder messages;
    sheet.usage()->usages[5]->click(); // Environment
    // Leaving Usage applies the environment rule: the wrap becomes sphere and the automatic axes
    // are refitted without a question.
    ASSERT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(messages.count(), 0u); // automatic axes: nothing to ask
    const EntryValues& e = sheet.model().entry;
    EXPECT_EQ(e.wrap, WRAP_SPHERE);
    EXPECT_TRUE(sheet.wrapping()->wraps[WRAP_SPHERE]->isChecked());
    // The refit puts the origin at 0 and sets the size to 32 by 1, as for a sphere.
    EXPECT_FLOAT_EQ(e.axes.frame.origin.x, 0.0f);
    EXPECT_FLOAT_EQ(e.axes.size.x, 32.0f);
    EXPECT_FLOAT_EQ(e.axes.size.y, 1.0f);
    sheet.accept();
    const MapEntry* brush = map_at(&sheet.model().maps, 0);
    // Environment, the button at usages[5], is stored in the brush as usage 4.
    EXPECT_EQ(brush->brush.usage, 4);
    EXPECT_EQ(brush->brush.flags & BRUSH_WRAP_BITS, WRAP_SPHERE);
}

TEST_F(AttribSheetTest, AddTextureTakesTheModulesDescriptor)
{
    AttribServices services;
    std::string module = "testmod_position.qtx";
    // The file dialog service checks the filter and hands back the chosen module file.
    services.fileDialog = [&module](QWidget*, FileDialogRequest& request) {
        EXPECT_EQ(request.filter, "Texture Modules (*.qtx)|*.qtx|All Files (*.*)|*.*||");
        set_chosen_file(request, module);
        return true;
    };
    CAttribSheet sheet(services);
    ASSERT_EQ(sheet.LoadFromObject(object), 1);
    sheet.Open();
    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(4));
    sheet.maps()->list->setCurrentRow(2); // the end row: appended
    // Row 2 is the end row, so the texture is appended at index 2.
    sheet.maps()->addTexture->click();
    ASSERT_EQ(map_count(&sheet.model().maps), 3);
    const MapEntry* entry = map_at(&sheet.model().maps, 2);
    EXPECT_EQ(entry->kind, 0);
    // The label and params[15] come from the module's own defaults rather than from the sheet.
    EXPECT_EQ(std::string(entry->texture.label), "Position");
    EXPECT_FLOAT_EQ(entry->texture.params[15], 7.0f); // the module's defaults
    EXPECT_FLOAT_EQ(entry->texture.mix, 1.0f);

    // A file that is no texture module adds nothing.
    module = "no_such_module.qtx";
    MessageRecorder messages;
    sheet.maps()->addTexture->click();
    EXPECT_EQ(map_count(&sheet.model().maps), 3);
    EXPECT_EQ(messages.last_text(), "Failed to add new texture");
}

TEST_F(AttribSheetTest, AttributeFilesSaveAndLoad)
{
    TempDir dir;
    std::string chosen = dir / "surface.qob";
    AttribServices services;
    std::string remembered;
    // The sheet records the folder of the chosen file in objectDirectory.
    services.objectDirectory = &remembered;
    services.fileDialog = [&chosen](QWidget*, FileDialogRequest& request) {
        EXPECT_EQ(request.filter, "Object files (*.qob)|*.qob|All Files (*.*)|*.*||");
        request.file_name = chosen;
        return true;
    };
    {
        // This first sheet saves through the preview's Save button and is destroyed when the block
        // ends.
        CAttribSheet sheet(services);
        ASSERT_EQ(sheet.LoadFromObject(object), 1);
        sheet.Open();
        sheet.show();
        sheet.model().surface.shininess = 77;
        // Save writes the model's values, shininess 77 among them, to the chosen file.
        sheet.preview()->save->click();
        EXPECT_EQ(remembered, dir.path());
    }
    // Another object takes them, keeping its name and quickdraw mode.
    Object* other = make_triangle_object();
    set_name_field(other->name, "OTHER");
    other->properties[PROPERTY_QUICKDRAW] = 2;
    CAttribSheet sheet(services);
    ASSERT_EQ(sheet.LoadFromObject(other), 1);
    sheet.Open();
    sheet.show();
    // Load reads the file's attributes into the model but keeps this object's name and quickdraw
    // mode. Colour, shininess and the two entries come from the file, and the Basic page is marked
    // modified.
    sheet.preview()->load->click();
    const AttribValues& v = sheet.model().surface;
    EXPECT_EQ(v.shininess, 77);
    EXPECT_EQ(v.color, 0x000000ffu);
    EXPECT_EQ(v.name, "OTHER");
    EXPECT_EQ(v.quickdraw, 2);
    EXPECT_EQ(v.colorAllFaces, 1);
    EXPECT_EQ(map_count(&sheet.model().maps), 2);
    EXPECT_TRUE(sheet.basic()->IsModified());
    free_object(other, nullptr);
}

} // namespace

namespace {

TEST_F(AttribSheetTest, SubgroupBrowseListsTheObjectsSubgroups)
{
    // Two subgroups on the object feed the General page's browse list.
    for (const char* name : {"TOP", "SIDE"})
        list_add_tail(&object->subgroups, &new_subgroup(name)->node);
    CAttribSheet sheet;
    ASSERT_EQ(sheet.LoadFromObject(object), 1);
    sheet.Open();
    sheet.show();
    open_entry(sheet, 0);
    CAttribPage5* general = sheet.general();
    EXPECT_TRUE(general->browseSubgroup->isEnabled());
    EXPECT_FALSE(general->browseState->isEnabled()); // no states
    PromptScript prompts;
    // The prompt answers "1", the second item counting from zero, which is SIDE.
    prompts.answer("1");
    general->browseSubgroup->click();
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].items, (std::vector<std::string>{"TOP", "SIDE"}));
    EXPECT_EQ(general->subgroup->text(), "SIDE");
    // accept writes the chosen subgroup into the model's brush.
    sheet.accept();
    EXPECT_EQ(std::string(map_at(&sheet.model().maps, 0)->brush.subgroup), "SIDE");
}

} // namespace

namespace {

// Cancel on the entry pages asks nothing and keeps nothing, whatever the page
// in front holds: a wrap or usage that would ask about the axes on leaving,
// or a number that would not read.
struct CancelCase {
    const char* what;
    int page; // 2 Wrapping, 3 Usage
    // Acts on the page in front just before Cancel.
    std::function<void(CAttribSheet&)> change;
};

TEST_F(AttribSheetTest, CancelOnTheEntryPagesAsksNothingAndKeepsNothing)
{
    // wraps[1] and usages[5] would each ask about the axes on leaving, and usages[13] with letters
    // in From holds a number that does not read.
    const CancelCase cases[] = {
        {"cylinder wrap", 2,
         [](CAttribSheet& s) { s.wrapping()->wraps[1]->click(); }}, // Cylinder around X
        {"environment usage", 3, [](CAttribSheet& s) { s.usage()->usages[5]->click(); }},
        {"a bad number", 3,
         [](CAttribSheet& s) {
             s.usage()->usages[13]->click(); // Fog Length
             s.usage()->from->setText("abc");
         }},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.what);
        CAttribSheet sheet;
        ASSERT_EQ(sheet.LoadFromObject(object), 1);
        sheet.Open();
        sheet.show();
        open_entry(sheet, 0);
        ASSERT_TRUE(sheet.SetActivePage(c.page));
        MessageRecorder messages;
        c.change(sheet);
        // reject on the entry pages returns to Maps with no question and no message. The brush
        // keeps usage 0, no wrap bits and no automatic axes.
        sheet.reject();
        EXPECT_EQ(messages.count(), 0u) << messages.last_text();
        EXPECT_EQ(sheet.model().entryMode, ENTRY_NONE);
        EXPECT_EQ(titles(sheet),
                  (std::vector<std::string>{"Basic", "Special", "Misc.", "Light", "Maps"}));
        EXPECT_EQ(sheet.GetActivePage(), sheet.maps());
        EXPECT_TRUE(sheet.isVisible());
        const MapEntry* brush = map_at(&sheet.model().maps, 0);
        EXPECT_EQ(brush->brush.usage, 0);
        EXPECT_EQ(brush->brush.flags & BRUSH_WRAP_BITS, 0);
        EXPECT_EQ(sheet.model().autoAxes, 0);
        // OK on the object pages ends the sheet without a word either.
        sheet.accept();
        EXPECT_EQ(messages.count(), 0u) << messages.last_text();
        // OK on the object pages hides the sheet.
        EXPECT_FALSE(sheet.isVisible());
    }
}

TEST_F(AttribSheetTest, FogLengthRangeGreysWithItsLabels)
{
    CAttribSheet sheet;
    ASSERT_EQ(sheet.LoadFromObject(object), 1);
    sheet.Open();
    sheet.show();
    open_entry(sheet, 0);
    ASSERT_TRUE(sheet.SetActivePage(3));
    CAttribPage8* usage = sheet.usage();
    // Only the Fog Length button, index 13, enables the From and To fields and their labels.
    // Indices 0 and 5 disable them again.
    for (int index : {0, 13, 5}) {
        SCOPED_TRACE(index);
        usage->usages[std::size_t(index)]->click();
        const bool on = index == 13; // Fog Length
        EXPECT_EQ(usage->from->isEnabled(), on);
        EXPECT_EQ(usage->to->isEnabled(), on);
        EXPECT_EQ(usage->fromLabel->isEnabled(), on);
        EXPECT_EQ(usage->toLabel->isEnabled(), on);
        // Each label's buddy is the field beside it.
        EXPECT_EQ(usage->fromLabel->buddy(), usage->from);
    }
    MessageRecorder messages;
    // The recorder answers No should any question come up on the way out.
    messages.answer(ANSWER_NO);
    sheet.reject();
}

} // namespace

namespace {

// Enter and Esc in the preview panel are the sheet's OK and Cancel, even on
// its Load and Save buttons, which they never press.
TEST_F(AttribSheetTest, EnterAndEscInThePreviewGoToTheSheet)
{
    // Each case is one key press; a result of -1 means the sheet keeps running.
    struct Case {
        const char* what;
        bool entryOpen;
        Qt::Key key;
        bool onLoad; // else on a view radio
        int result;  // -1: the sheet runs on
    };
    const Case cases[] = {
        {"Enter on Load", false, Qt::Key_Return, true, int(IDOK)},
        {"keypad Enter on Save", false, Qt::Key_Enter, false, int(IDOK)},
        {"Esc on Load", false, Qt::Key_Escape, true, int(IDCANCEL)},
        {"Enter with an entry open", true, Qt::Key_Return, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int fileDialogs = 0;
        AttribServices services;
        services.fileDialog = [&fileDialogs](QWidget*, FileDialogRequest&) {
            ++fileDialogs;
            return false;
        };
        CAttribSheet sheet(services);
        ASSERT_EQ(sheet.LoadFromObject(object), 1);
        sheet.Open();
        sheet.show();
        if (c.entryOpen)
            open_entry(sheet, 0);
        CAttribPreviewDlg* preview = sheet.preview();
        // The target is Load, or else the third view radio.
        QWidget* target = c.onLoad ? static_cast<QWidget*>(preview->load)
                                   : static_cast<QWidget*>(preview->views[2]);
        // The keypad Enter case presses on the Save button instead.
        if (c.key == Qt::Key_Enter && !c.onLoad)
            target = preview->save;
        // The result is set to -1 first, so any result seen afterwards comes from the key press.
        sheet.setResult(-1);
        QTest::keyClick(target, c.key);
        // No file dialog opened, which shows the keys never pressed Load or Save.
        EXPECT_EQ(fileDialogs, 0);
        // With an entry open, Enter acts as OK on the entry pages: it returns to the object pages
        // and keeps the sheet up.
        if (c.result < 0) {
            EXPECT_TRUE(sheet.isVisible());
            EXPECT_EQ(sheet.model().entryMode, ENTRY_NONE); // OK left the entry pages
        } else {
            EXPECT_FALSE(sheet.isVisible());
            EXPECT_EQ(sheet.result(), c.result);
        }
        // reject closes any sheet still running before the next case.
        sheet.reject();
    }
}

} // namespace
