// Command, string and control ids. The commands and strings come from the
// command table (platform/ui/resources/command_table.inc); the ids here are
// the framework's own that are no command: dialog answers, the range of
// recent-file commands and the first pane window.
#pragma once

#include "platform/ui/resources/command_ids.h"

enum FrameworkId : unsigned {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,

    ID_FILE_MRU_FIRST = 57616,
    ID_FILE_MRU_LAST = 57631,

    AFX_IDW_PANE_FIRST = 59648,
};
