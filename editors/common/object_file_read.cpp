/*
 * Reads an object file under a wait cursor and appends its objects to a list; a failure is
 * reported through the message sink only when no window is given.
 */
#include "editors/common/object_file_read.h"

#include "core/files/object_reader.h"
#include "core/kernel/message_sink.h"
#include "platform/ui/cursors.h"

int read_editor_object_file(const std::string& path, void* window, List* out)
{
    CWaitCursor wait;
    CObjectReader reader(path.c_str(), window, 0);
    if (!reader.Read()) {
        if (!window)
            report_message(object_read_error_text(reader.Error()), {}, ICON_ERROR);
        return 0;
    }
    list_append_all(out, reader.Objects());
    return 1;
}
