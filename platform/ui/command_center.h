// The Qt side of commands for one frame window: one QAction per command id,
// menus and accelerators built from the resource tables, updates before a
// menu opens and at idle, and posted commands. Every command, whether from a
// menu, an accelerator, a toolbar or a post, runs through execute(): its
// update handlers run first and a disabled command does not run.
#pragma once

#include "platform/ui/command.h"
#include "platform/ui/resource_tables.h"

#include <QEvent>
#include <QObject>
#include <functional>
#include <map>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// A command posted to a command center, run when the event loop reaches it.
class PostedCommandEvent : public QEvent {
public:
    explicit PostedCommandEvent(unsigned id) : QEvent(event_type()), id(id) {}
    static QEvent::Type event_type();
    unsigned id;
};

class CommandCenter : public QObject {
    Q_OBJECT
public:
    using RouteProvider = std::function<CommandRoute()>;

    explicit CommandCenter(RouteProvider route, QObject* parent = nullptr);

    // Tables whose strings give the actions their status prompts and tool
    // tips; may be null. Not owned.
    void set_strings(const ResourceTables* tables) { tables_ = tables; }

    CommandRoute route() const { return route_(); }

    // The one action of the id, made on first use.
    QAction* action(unsigned id);

    // Runs the command when its update leaves it enabled and some target of
    // the route handles it; returns whether it ran.
    bool execute(unsigned id);

    // Runs the command's update handlers and applies them to its action.
    void update_action(unsigned id);
    // Updates every action of the center (the idle update of toolbars).
    void update_actions();
    // Updates the command items of a menu, as before it opens; the update
    // objects name the item and the menu. Popups built elsewhere (a context
    // menu of commands) call it before they are shown.
    void update_menu(QMenu* menu);

    // Replaces the contents of the menu bar with the menu table's popups.
    void fill_menu_bar(QMenuBar* bar, const MenuTable& table);
    // Builds a popup of the table (owned by parent); its items are updated
    // each time it opens.
    QMenu* build_popup(const MenuItem& popup, QWidget* parent);

    // Makes the accelerator table work while the window is active. The
    // returned object holds the table; deleting it removes the table.
    QObject* install_accelerators(QWidget* window, const AccelTable& table);

    // Queues the command; it runs through execute() from the event loop.
    void post_command(unsigned id);

signals:
    // A command ran through this center.
    void command_executed(unsigned id);

protected:
    bool event(QEvent* event) override;

private:
    void add_items(QMenu* menu, const std::vector<MenuItem>& items);

    RouteProvider route_;
    const ResourceTables* tables_ = nullptr;
    std::map<unsigned, QAction*> actions_;
};
