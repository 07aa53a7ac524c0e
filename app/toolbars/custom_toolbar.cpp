/*
 * Builds and runs the dockable toolbar from a ToolBarLayout. CreateToolBar constructs a
 * CCustomToolBar owned by the frame and fills it with SetButtons. Each button's triggered signal
 * goes to RunCommand, and the command center executes the command. UpdateButtons copies enable and
 * check state from the command center's shared actions. The parallel vectors buttons and actions
 * always have the same length, with 0 and null for separators. BuildImages rebuilds the icon strip
 * whenever the palette changes.
 */
#include "app/toolbars/custom_toolbar.h"

#include "app/toolbars/button_images.h"
#include "app/toolbars/customize_dlg.h"
#include "app/toolbars/toolbar_rules.h"
#include "app/toolbars/toolbar_tables.h"
#include "platform/ui/command_center.h"
#include "platform/ui/resource_tables.h"
#include "resources/commands/command_table.h"

#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>

CCustomToolBar::CCustomToolBar(ToolBarLayout* layoutRecord, QMainWindow* frameWindow,
                               const ToolBarContext& toolbarContext)
    : QToolBar(frameWindow), layout(layoutRecord), frame(frameWindow), context(toolbarContext),
      id(layoutRecord ? layoutRecord->id : -1)
{
    // QMainWindow::saveState and restoreState identify toolbars by objectName, so each id needs a
    // distinct name. A toolbar without layout gets id -1.
    setObjectName(QStringLiteral("ToolBar%1").arg(id));
    setIconSize(QSize(kToolbarImageWidth, kToolbarImageHeight));
    setAllowedAreas(Qt::AllToolBarAreas);
    setFloatable(true);
    setMovable(true);
    // In the constructor no actions exist yet, so this only builds the strip that SetButtons takes
    // icons from.
    BuildImages();
}

void CCustomToolBar::BuildImages()
{
    strip = build_button_bitmap(palette());
    // Index i of actions matches index i of buttons; a null entry is a separator and gets no icon.
    for (size_t i = 0; i < actions.size(); ++i) {
        if (actions[i])
            actions[i]->setIcon(button_icon(strip, image_index(buttons[i])));
    }
}

std::string CCustomToolBar::Prompt(int command) const
{
    // The string table may give a command its own prompt; every command has
    // one in the command table.
    const std::string* text =
        context.strings ? context.strings->find_string(static_cast<unsigned>(command)) : nullptr;
    if (text)
        return *text;
    const CommandInfo* info = find_command(static_cast<unsigned>(command));
    return info ? info->prompt : std::string();
}

void CCustomToolBar::SetButtons(const std::vector<uint16_t>& commands)
{
    clear();
    buttons.clear();
    actions.clear();
    for (uint16_t command : commands) {
        // A command with no image is stored as 0, so it reads back from Buttons() as a separator.
        const int image = command ? image_index(command) : -1;
        if (image < 0) {
            addSeparator();
            buttons.push_back(0);
            actions.push_back(nullptr);
            continue;
        }
        const std::string prompt = Prompt(command);
        const QString shortName = QString::fromStdString(short_command_name(prompt));
        QAction* action = addAction(button_icon(strip, image), shortName);
        action->setData(static_cast<int>(command));
        action->setToolTip(shortName);
        // The status bar shows only the long part before the first newline: "Open a file\nOpen"
        // gives "Open a file", and a prompt without a newline is shown whole.
        const size_t lineBreak = prompt.find('\n');
        action->setStatusTip(QString::fromStdString(prompt.substr(0, lineBreak)));
        // The command is captured by value, so the connection stays valid after the vectors are
        // rebuilt. clear() deletes the old actions, which also breaks their connections.
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        buttons.push_back(command);
        actions.push_back(action);
    }
}

QAction* CCustomToolBar::ButtonAction(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= actions.size())
        return nullptr;
    return actions[index];
}

bool CCustomToolBar::RunCommand(int command)
{
    // The command center runs the update handlers first and refuses a
    // disabled command, so a button that is not yet greyed does nothing.
    return context.commands && context.commands->execute(static_cast<unsigned>(command));
}

void CCustomToolBar::UpdateButtons()
{
    if (!context.commands)
        return;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i])
            continue;
        // The update handler runs first so the shared action's state is current before it is
        // copied to this toolbar's own action.
        context.commands->update_action(buttons[i]);
        const QAction* shared = context.commands->action(buttons[i]);
        actions[i]->setEnabled(shared->isEnabled());
        actions[i]->setCheckable(shared->isCheckable());
        actions[i]->setChecked(shared->isChecked());
    }
}

void CCustomToolBar::Customize()
{
    CCustomizeToolBarDlg dialog(this);
    dialog.exec();
}

void CCustomToolBar::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* toolbars = menu.addAction(tr("&Toolbars ..."));
    QAction* hide = menu.addAction(tr("&Hide"));
    QAction* customize = menu.addAction(tr("&Customize"));
    // exec returns null when the menu is dismissed, which matches none of the three entries, so
    // nothing happens.
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == hide) {
        this->hide();
    } else if (chosen == customize) {
        Customize();
    } else if (chosen == toolbars && context.commands) {
        // The menu is still unwinding: let the frame open the dialog from
        // the event loop.
        context.commands->post_command(ID_VIEW_TOOLBAR);
    }
    // Accepting stops the event from reaching the frame, which would otherwise show its own
    // context menu.
    event->accept();
}

void CCustomToolBar::changeEvent(QEvent* event)
{
    // The base class applies the new palette first; the pictures are then recoloured from it.
    QToolBar::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        BuildImages();
}

CCustomToolBar* ToolBarLayout::CreateToolBar(QMainWindow* frameWindow,
                                             const ToolBarContext& context,
                                             std::vector<CCustomToolBar*>& list)
{
    if (!frameWindow)
        return nullptr;
    // The toolbar's parent is the frame, which owns it; the list only holds the pointer.
    auto* toolbar = new CCustomToolBar(this, frameWindow, context);
    toolbar->SetButtons(buttons);
    list.push_back(toolbar);
    toolbar->setWindowTitle(QString::fromStdString(title));
    return toolbar;
}

void ToolBarLayout::ReadFrom(const CCustomToolBar& toolbar)
{
    // Copies the toolbar's current title, id and buttons back into this layout record.
    title = toolbar.windowTitle().toStdString();
    id = toolbar.Id();
    buttons = toolbar.Buttons();
}
