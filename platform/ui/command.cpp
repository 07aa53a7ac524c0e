/*
 * Keeps each target's handler table as a list of id ranges filled in by the on_* helpers, and
 * OnCmdMsg acts on the first entry whose code and range match. route_command offers a command to
 * view, frame, document and application in turn, and update_command builds on it to decide whether
 * an item is enabled. Each CCmdUI setter records both the value and the fact that it was set, so
 * callers can tell an untouched state from an explicit one.
 */
#include "platform/ui/command.h"

void CCmdUI::Enable(bool on)
{
    enable_changed = true;
    enabled = on;
}

void CCmdUI::SetCheck(int value)
{
    check_changed = true;
    check = value;
}

void CCmdUI::SetRadio(bool on)
{
    radio_changed = true;
    radio = on;
}

void CCmdUI::SetText(const std::string& value)
{
    text_changed = true;
    text = value;
}

void CQueryCmdUI::Enable(bool on)
{
    enable_changed = true;
    enabled = on;
    answer = on ? 1 : 0;
}

bool CCmdTarget::OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info)
{
    // Entries are searched in registration order and the first match wins. A range 100..110
    // registered before a single handler for 105 therefore handles 105.
    for (const Entry& entry : entries_) {
        if (entry.code != code || id < entry.first || id > entry.last)
            continue;
        // When info is given, the handler is never run; the match only names this target.
        if (info) {
            info->target = this;
            return true;
        }
        if (code == CN_UPDATE_COMMAND_UI) {
            if (!extra)
                return false;
            entry.update(*static_cast<CCmdUI*>(extra));
        } else {
            entry.command(id);
        }
        return true;
    }
    return false;
}

void CCmdTarget::on_command(unsigned id, CommandHandler handler)
{
    // A single-id command is stored as a range handler that ignores the id it is passed.
    entries_.push_back({id, id, CN_COMMAND, [h = std::move(handler)](unsigned) { h(); }, {}});
}

void CCmdTarget::on_command_range(unsigned first, unsigned last, RangeHandler handler)
{
    entries_.push_back({first, last, CN_COMMAND, std::move(handler), {}});
}

void CCmdTarget::on_update(unsigned id, UpdateHandler handler)
{
    entries_.push_back({id, id, CN_UPDATE_COMMAND_UI, {}, std::move(handler)});
}

void CCmdTarget::on_update_range(unsigned first, unsigned last, UpdateHandler handler)
{
    entries_.push_back({first, last, CN_UPDATE_COMMAND_UI, {}, std::move(handler)});
}

bool CAppCmdTarget::OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info)
{
    CCmdTarget* first = first_command_target();
    if (first && first->OnCmdMsg(id, code, extra, info))
        return true;
    return CCmdTarget::OnCmdMsg(id, code, extra, info);
}

bool route_command(const CommandRoute& route, unsigned id, int code, void* extra,
                   CmdHandlerInfo* info)
{
    CCmdTarget* const order[] = {route.view, route.frame, route.document, route.application};
    for (CCmdTarget* target : order) {
        if (target && target->OnCmdMsg(id, code, extra, info))
            return true;
    }
    return false;
}

void update_command(const CommandRoute& route, CCmdUI& ui, bool disable_if_no_handler)
{
    route_command(route, ui.id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    if (ui.enable_changed || !disable_if_no_handler)
        return;
    CmdHandlerInfo info;
    // This only probes the route, with info set so no command runs. The item is then enabled
    // exactly when some target has a CN_COMMAND entry for the id.
    bool handled = route_command(route, ui.id, CN_COMMAND, nullptr, &info);
    ui.Enable(handled);
}

bool query_command_enabled(CCmdTarget& target, unsigned id)
{
    CQueryCmdUI query(id);
    // Only this target's own table is asked, not a whole route.
    target.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &query, nullptr);
    return query.answer != 0;
}
