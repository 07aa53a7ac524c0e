// Commands: numeric ids, command targets with their handler tables, the
// update objects that enable, check, mark and rename menu items and buttons,
// and the route a command travels (view, frame, document, application).
// Nothing here needs a window, so routing is tested without one.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

// Notification codes of OnCmdMsg.
enum CommandCode {
    CN_COMMAND = 0,            // run the command
    CN_UPDATE_COMMAND_UI = -1, // extra is the CCmdUI to update
};

class CCmdTarget;

// Filled in instead of running a command when OnCmdMsg is asked only whether
// some target handles it.
struct CmdHandlerInfo {
    CCmdTarget* target = nullptr;
};

// What an update handler sets on the menu item, button or query it is given.
class CCmdUI {
public:
    explicit CCmdUI(unsigned id = 0) : id(id) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(bool on = true);
    virtual void SetCheck(int check = 1); // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(bool on = true);
    virtual void SetText(const std::string& text);

    unsigned id;
    // The menu item being updated and its menu, while a menu is updated
    // before it opens; null in the idle update of toolbars and in queries.
    QAction* action = nullptr;
    QMenu* menu = nullptr;

    bool enable_changed = false; // Enable was called
    bool enabled = true;
    bool check_changed = false;
    int check = 0;
    bool radio_changed = false;
    bool radio = false;
    bool text_changed = false;
    std::string text;
};

// Asks only whether a command is enabled: Enable stores its answer, the other
// updates are ignored. The answer stays 1 when no update handler runs.
class CQueryCmdUI : public CCmdUI {
public:
    explicit CQueryCmdUI(unsigned id = 0) : CCmdUI(id) {}
    void Enable(bool on = true) override;
    void SetCheck(int) override {}
    void SetRadio(bool) override {}
    void SetText(const std::string&) override {}

    int answer = 1;
};

// An object that handles commands through a table of handlers filled in by
// its constructor (its message map). Derived classes may override OnCmdMsg to
// pass commands on to other targets.
class CCmdTarget {
public:
    using CommandHandler = std::function<void()>;
    using RangeHandler = std::function<void(unsigned id)>;
    using UpdateHandler = std::function<void(CCmdUI&)>;

    virtual ~CCmdTarget() = default;

    // Runs (CN_COMMAND) or updates (CN_UPDATE_COMMAND_UI, extra = CCmdUI*)
    // the command when this target's table has a handler for it, and returns
    // true then. With info given, a command is not run: the handler is only
    // looked for and info names the target that has it.
    virtual bool OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info);

protected:
    void on_command(unsigned id, CommandHandler handler);
    void on_command_range(unsigned first, unsigned last, RangeHandler handler);
    void on_update(unsigned id, UpdateHandler handler);
    void on_update_range(unsigned first, unsigned last, UpdateHandler handler);

private:
    struct Entry {
        unsigned first, last;
        int code;
        RangeHandler command;
        UpdateHandler update;
    };
    std::vector<Entry> entries_;
};

// The application's target: it offers every command to its current command
// target (the current editor) first, then to its own table.
class CAppCmdTarget : public CCmdTarget {
public:
    bool OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info) override;

protected:
    // The target offered every command first; none by default.
    virtual CCmdTarget* first_command_target() { return nullptr; }
};

// The targets a command visits, in this order; missing ones are skipped.
struct CommandRoute {
    CCmdTarget* view = nullptr;
    CCmdTarget* frame = nullptr;
    CCmdTarget* document = nullptr;
    CCmdTarget* application = nullptr;
};

// Offers the command to each target of the route in turn until one takes it.
bool route_command(const CommandRoute& route, unsigned id, int code, void* extra,
                   CmdHandlerInfo* info);

// Runs the update handlers of the command on ui. When none calls Enable and
// disable_if_no_handler is set, the command is enabled exactly when some
// target of the route has a handler for it (so menu items of commands that
// nothing handles are greyed).
void update_command(const CommandRoute& route, CCmdUI& ui, bool disable_if_no_handler = true);

// Whether the command's update handler on this target leaves it enabled;
// enabled when the target has no update handler for it.
bool query_command_enabled(CCmdTarget& target, unsigned id);
