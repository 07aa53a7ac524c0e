/*
 * Tests the command center, which builds a menu bar and accelerators from parsed resource tables
 * and sends each command along a route of targets. The fixture parses one menu, its accelerators
 * and a status string, wires them to a shown main window, and routes commands to the frame (only
 * when switched in) ahead of the editor. The tests trigger menu items, key presses, direct
 * executes and posted commands, then check which handler ran and the enabled state, check mark and
 * text that update handlers set.
 */
#include "platform/ui/command_center.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Menu 131's actions by index are 0 Load, 1 Save, 2 the separator, 3 Grid and 4 Unhandled, which
// no target handles; the string for 100 splits at the newline into status tip and tool tip.
const char* tables_text = R"(
menu 131
  popup "&Object"
    item 100 "&Load"
    item 101 "&Save"
    separator
    item 102 "&Grid"
    item 103 "Unhandled"
  end
end
accelerators 131
  Ctrl+L 100
  Ctrl+S 101
  F2 102
end
strings
  100 "Loads an object\nLoad"
end
)";

class Editor : public CCmdTarget {
public:
    Editor()
    {
        on_command(100, [this] { ran.push_back(100); });
        on_command(101, [this] { ran.push_back(101); });
        // Save is enabled only while can_save is set, so a test can turn it on between checks.
        on_update(101, [this](CCmdUI& ui) { ui.Enable(can_save); });
        on_command(102, [this] { grid = !grid; });
        // The check mark and text follow the grid state, but only after an update pass.
        on_update(102, [this](CCmdUI& ui) {
            ui.SetCheck(grid);
            ui.SetText(grid ? "Grid &Off" : "Grid &On");
        });
    }
    std::vector<unsigned> ran;
    bool can_save = false;
    bool grid = false;
};

class Frame : public CCmdTarget {
public:
    Frame()
    {
        on_command(100, [this] { ++frame_loads; });
    }
    int frame_loads = 0;
};

struct CommandCenterTest : ::testing::Test {
    ResourceTables tables;
    Editor editor;
    Frame frame;
    bool frame_in_route = false;
    QMainWindow window;
    CommandCenter* center = nullptr;

    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(parse_resource_tables(tables_text, tables, error)) << error;
        // The route is built afresh for each command, so flipping frame_in_route takes effect at
        // the next trigger.
        center = new CommandCenter(
            [this] {
                CommandRoute route;
                route.frame = frame_in_route ? &frame : nullptr;
                route.application = &editor;
                return route;
            },
            &window);
        center->set_strings(&tables);
        center->fill_menu_bar(window.menuBar(), *tables.find_menu(131));
        center->install_accelerators(&window, *tables.find_accelerators(131));
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        // Waits for activation so the key clicks in the tests reach the window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QMenu* object_menu() { return window.menuBar()->actions().at(0)->menu(); }
    QAction* item(int index) { return object_menu()->actions().at(index); }
    // Emitting aboutToShow runs the update handlers just as opening the menu would.
    void open_menu() { emit object_menu()->aboutToShow(); }
};

TEST_F(CommandCenterTest, MenuActionReachesTheTarget)
{
    open_menu();
    EXPECT_EQ(item(0)->text(), "&Load");
    EXPECT_EQ(item(0)->statusTip(), "Loads an object");
    EXPECT_EQ(item(0)->toolTip(), "Load");
    ASSERT_TRUE(item(0)->isEnabled());
    item(0)->trigger();
    EXPECT_EQ(editor.ran, std::vector<unsigned>{100});

    frame_in_route = true; // the frame comes before the application
    item(0)->trigger();
    EXPECT_EQ(frame.frame_loads, 1);
    EXPECT_EQ(editor.ran.size(), 1u);
}

TEST_F(CommandCenterTest, AcceleratorReachesTheTarget)
{
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(editor.ran, std::vector<unsigned>{100});
}

TEST_F(CommandCenterTest, DisabledCommandDoesNotRun)
{
    open_menu();
    EXPECT_FALSE(item(1)->isEnabled());
    item(1)->trigger();
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    // The disabled command is refused by the menu item, the accelerator and execute alike.
    EXPECT_FALSE(center->execute(101));
    EXPECT_TRUE(editor.ran.empty());

    editor.can_save = true;
    open_menu();
    EXPECT_TRUE(item(1)->isEnabled());
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(editor.ran, std::vector<unsigned>{101});
}

TEST_F(CommandCenterTest, UnhandledCommandIsGreyed)
{
    open_menu();
    // Index 4, since the separator takes index 2.
    EXPECT_FALSE(item(4)->isEnabled());
    EXPECT_FALSE(center->execute(103));
}

TEST_F(CommandCenterTest, CheckAndTextFollowTheUpdateHandler)
{
    open_menu();
    EXPECT_TRUE(item(3)->isCheckable());
    EXPECT_FALSE(item(3)->isChecked());
    EXPECT_EQ(item(3)->text(), "Grid &On");
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_TRUE(editor.grid);
    // The check and text change only after this update pass.
    center->update_actions();
    EXPECT_TRUE(item(3)->isChecked());
    EXPECT_EQ(item(3)->text(), "Grid &Off");
}

TEST_F(CommandCenterTest, UpdatesNameTheMenuItemOnlyWhenAMenuOpens)
{
    QAction* seen_action = nullptr;
    QMenu* seen_menu = nullptr;
    int updates = 0;
    // A view target ahead of the application that counts update calls for command 100 and records
    // what they see.
    class Probe : public CCmdTarget {
    public:
        explicit Probe(std::function<void(CCmdUI&)> f) { on_update(100, std::move(f)); }
    } probe([&](CCmdUI& ui) {
        ++updates;
        seen_action = ui.action;
        seen_menu = ui.menu;
    });
    CommandCenter probing([&] {
        CommandRoute route;
        route.view = &probe;
        route.application = &editor;
        return route;
    });
    QMenu* menu = probing.build_popup(tables.find_menu(131)->items[0], &window);
    emit menu->aboutToShow();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(seen_action, probing.action(100));
    EXPECT_EQ(seen_menu, menu);
    probing.update_actions();
    EXPECT_EQ(updates, 2);
    // Outside a menu opening the update handler gets neither an action nor a menu.
    EXPECT_EQ(seen_action, nullptr);
    EXPECT_EQ(seen_menu, nullptr);
}

TEST_F(CommandCenterTest, PostedCommandRunsFromTheEventLoop)
{
    center->post_command(100);
    // Posting only queues the command; it runs when events are processed.
    EXPECT_TRUE(editor.ran.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.ran, std::vector<unsigned>{100});
}

TEST_F(CommandCenterTest, OneActionPerId)
{
    // Each id has a single action, shared by the menu item and every lookup.
    EXPECT_EQ(center->action(100), item(0));
    EXPECT_EQ(center->action(100), center->action(100));
    EXPECT_NE(center->action(100), center->action(101));
}

} // namespace
