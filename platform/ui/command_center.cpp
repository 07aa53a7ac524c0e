/*
 * Ties command ids to Qt. One QAction per id is made on demand and cached, and menu items,
 * menu-bar entries and shortcut keys all lead to execute. execute takes a fresh route from the
 * route provider on every call, runs the update handlers, and runs the command only if it stays
 * enabled. Menu items are refreshed just before their menu opens, and update_actions refreshes
 * every cached action. post_command defers a command to the event loop through a registered custom
 * event.
 */
#include "platform/ui/command_center.h"

#include "platform/ui/key_input.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>

namespace {

// Enabled is always applied. An action becomes checkable once a check or radio state is set, and a
// check state wins over a radio state. The text changes only when a handler set it.
void apply_update(QAction* act, const CCmdUI& ui)
{
    act->setEnabled(ui.enabled);
    if (ui.check_changed || ui.radio_changed) {
        act->setCheckable(true);
        act->setChecked(ui.check_changed ? ui.check != 0 : ui.radio);
    }
    if (ui.text_changed)
        act->setText(QString::fromStdString(ui.text));
}

// Holds the shortcuts of one accelerator table; they belong to the window
// (shortcuts match by their parent widget) and go with this holder.
class AccelHolder : public QObject {
public:
    explicit AccelHolder(QObject* parent) : QObject(parent) {}
    // The QPointer entries turn null when a shortcut is deleted elsewhere, and deleting null does
    // nothing.
    ~AccelHolder() override
    {
        for (QShortcut* shortcut : shortcuts)
            delete shortcut;
    }
    std::vector<QPointer<QShortcut>> shortcuts;
};

} // namespace

QEvent::Type PostedCommandEvent::event_type()
{
    // The event type is registered once, on the first call, and reused afterwards.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

CommandCenter::CommandCenter(RouteProvider route, QObject* parent)
    : QObject(parent), route_(std::move(route))
{
}

QAction* CommandCenter::action(unsigned id)
{
    auto it = actions_.find(id);
    if (it != actions_.end())
        return it->second;
    // The action is owned by this object. Its tips are taken from the string table only when it is
    // first made, so a table set later does not change existing actions.
    auto* action = new QAction(this);
    action->setData(id);
    if (tables_) {
        if (const std::string* prompt = tables_->find_string(id)) {
            action->setStatusTip(QString::fromStdString(prompt_long(*prompt)));
            action->setToolTip(QString::fromStdString(prompt_short(*prompt)));
        }
    }
    // Triggering goes through execute, so the update handlers can still refuse the command.
    connect(action, &QAction::triggered, this, [this, id] { execute(id); });
    actions_[id] = action;
    return action;
}

bool CommandCenter::execute(unsigned id)
{
    CommandRoute route = route_();
    CCmdUI ui(id);
    // The command runs only when the update leaves it enabled. command_executed is emitted only
    // when some target took it.
    update_command(route, ui);
    if (!ui.enabled)
        return false;
    if (!route_command(route, id, CN_COMMAND, nullptr, nullptr))
        return false;
    emit command_executed(id);
    return true;
}

void CommandCenter::update_action(unsigned id)
{
    QAction* act = action(id);
    CCmdUI ui(id);
    update_command(route_(), ui);
    apply_update(act, ui);
}

void CommandCenter::update_actions()
{
    for (const auto& entry : actions_)
        update_action(entry.first);
}

void CommandCenter::update_menu(QMenu* menu)
{
    for (QAction* act : menu->actions()) {
        // Separators and submenu entries are skipped, since submenus update themselves when they
        // open, and so are actions without an id in their data.
        if (act->isSeparator() || act->menu() || !act->data().isValid())
            continue;
        unsigned id = act->data().toUInt();
        CCmdUI ui(id);
        ui.action = act;
        ui.menu = menu;
        update_command(route_(), ui);
        apply_update(act, ui);
    }
}

void CommandCenter::add_items(QMenu* menu, const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::SEPARATOR:
            menu->addSeparator();
            break;
        case MenuItem::POPUP:
            menu->addMenu(build_popup(item, menu));
            break;
        case MenuItem::COMMAND: {
            QAction* act = action(item.id);
            // One action is shared by every item with this id, so its text is the one set last.
            act->setText(QString::fromStdString(item.text));
            menu->addAction(act);
            break;
        }
        }
    }
}

QMenu* CommandCenter::build_popup(const MenuItem& popup, QWidget* parent)
{
    auto* menu = new QMenu(QString::fromStdString(popup.text), parent);
    add_items(menu, popup.items);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { update_menu(menu); });
    return menu;
}

void CommandCenter::fill_menu_bar(QMenuBar* bar, const MenuTable& table)
{
    // Top-level separators are ignored on the menu bar.
    bar->clear();
    for (const MenuItem& item : table.items) {
        if (item.kind == MenuItem::POPUP)
            bar->addMenu(build_popup(item, bar));
        else if (item.kind == MenuItem::COMMAND) {
            QAction* act = action(item.id);
            act->setText(QString::fromStdString(item.text));
            bar->addAction(act);
        }
    }
}

QObject* CommandCenter::install_accelerators(QWidget* window, const AccelTable& table)
{
    // Both the holder and the shortcuts are children of the window. Deleting the returned holder
    // removes this table's shortcuts.
    auto* holder = new AccelHolder(window);
    for (const AccelEntry& entry : table.entries) {
        QKeySequence keys = accelerator_sequence(entry);
        // An entry that yields no key sequence gets no shortcut.
        if (keys.isEmpty())
            continue;
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        holder->shortcuts.emplace_back(shortcut);
        unsigned id = entry.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { execute(id); });
    }
    return holder;
}

void CommandCenter::post_command(unsigned id)
{
    // Qt takes ownership of the posted event, and event() runs the command later from the event
    // loop.
    QCoreApplication::postEvent(this, new PostedCommandEvent(id));
}

bool CommandCenter::event(QEvent* event)
{
    if (event->type() == PostedCommandEvent::event_type()) {
        // A posted command goes through the same enable check as a direct one.
        execute(static_cast<PostedCommandEvent*>(event)->id);
        return true;
    }
    return QObject::event(event);
}
