// The program's menus, accelerator tables and strings, read once from the
// tables built into the program.
#pragma once

struct ResourceTables;

// The tables; a fault in them is reported once and the tables read before
// it are kept.
const ResourceTables& program_tables();
