#include "resources/menus/menu_tables.h"

#include "core/kernel/message_sink.h"
#include "platform/ui/resource_tables.h"
#include "resources/commands/command_table.h"

#include <string>

const unsigned char* menu_tables_data();
size_t menu_tables_size();

const ResourceTables& program_tables()
{
    static const ResourceTables tables = [] {
        ResourceTables t;
        // The command table gives every command's prompt and the framework
        // strings; the text tables add the menus and the other strings.
        for (const CommandInfo& command : command_table())
            t.strings[command.id] = command.prompt;
        for (const StringInfo& string : framework_strings())
            t.strings[string.id] = string.text;
        std::string text(reinterpret_cast<const char*>(menu_tables_data()), menu_tables_size());
        std::string error;
        if (!parse_resource_tables(text, t, error))
            report_message("The program's menu tables are damaged: " + error);
        return t;
    }();
    return tables;
}
