// CCustomToolBar: one of an editor's dockable toolbars, made from its
// ToolBarLayout. A button runs its command through the frame's command center
// only when the command's update handler leaves it enabled, even before the
// idle update has greyed the button. The right button offers "Toolbars ...",
// "Hide" and "Customize".
#pragma once

#include "app/toolbars/toolbar_layout.h"

#include <QImage>
#include <QToolBar>

class CommandCenter;
class QMainWindow;
struct ResourceTables;

// What a toolbar needs of its frame: the command center that runs and
// updates commands, and the string table for the buttons' names and prompts
// (either may be null).
struct ToolBarContext {
    CommandCenter* commands = nullptr;
    const ResourceTables* strings = nullptr;
};

class CCustomToolBar : public QToolBar {
    Q_OBJECT
public:
    CCustomToolBar(ToolBarLayout* layout, QMainWindow* frame, const ToolBarContext& context);

    ToolBarLayout* Layout() const { return layout; }
    QMainWindow* Frame() const { return frame; }
    const ToolBarContext& Context() const { return context; }
    int Id() const { return id; }

    // The buttons in order: command ids, 0 for separators.
    const std::vector<uint16_t>& Buttons() const { return buttons; }
    // Replaces every button: a command with an image becomes a push button,
    // anything else a separator.
    void SetButtons(const std::vector<uint16_t>& commands);
    // The action of button `index`; null for separators and outside.
    QAction* ButtonAction(int index) const;

    // Runs a button's command when it is enabled; false when swallowed.
    bool RunCommand(int command);
    // The idle update: each button takes its command's enable and check.
    void UpdateButtons();

    // A command's "long\nshort" prompt: the string table's, else the
    // command table's.
    std::string Prompt(int command) const;

    // Opens the customisation dialog on this toolbar.
    void Customize();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildImages();

    ToolBarLayout* layout;
    QMainWindow* frame;
    ToolBarContext context;
    int id;
    std::vector<uint16_t> buttons;
    std::vector<QAction*> actions;
    QImage strip;
};
