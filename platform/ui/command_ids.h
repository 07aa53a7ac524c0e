// Command, string and control ids. The commands and strings come from the
// command table (resources/commands/command_table.inc); the ids here are
// the framework's own that are no command: dialog answers, the range of
// recent-file commands and the first pane window.
#pragma once

#include "resources/commands/command_table_ids.h"

// Plain constants rather than a second enumeration, so that they mix with
// the command ids in arithmetic (a pane's id less a command id).
constexpr unsigned IDOK = 1;
constexpr unsigned IDCANCEL = 2;
constexpr unsigned IDYES = 6;
constexpr unsigned IDNO = 7;

constexpr unsigned ID_FILE_MRU_FIRST = 57616;
constexpr unsigned ID_FILE_MRU_LAST = 57631;

constexpr unsigned AFX_IDW_PANE_FIRST = 59648;
