#include "resources/menus/menu_tables.h"

#include "core/kernel/message_sink.h"
#include "platform/ui/resource_tables.h"

#include <string>

const unsigned char* menu_tables_data();
size_t menu_tables_size();

const ResourceTables& program_tables()
{
    static const ResourceTables tables = [] {
        ResourceTables t;
        std::string text(reinterpret_cast<const char*>(menu_tables_data()), menu_tables_size());
        std::string error;
        if (!parse_resource_tables(text, t, error))
            report_message("The program's menu tables are damaged: " + error);
        return t;
    }();
    return tables;
}
