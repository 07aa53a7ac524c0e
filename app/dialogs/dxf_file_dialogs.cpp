#include "app/dialogs/dxf_file_dialogs.h"

#include "app/dialogs/dxf_options_dlg.h"
#include "core/files/dxf_reader.h"
#include "core/files/dxf_writer.h"
#include "platform/ui/command_ids.h"

#include <QApplication>
#include <QCursor>

namespace {

// The wait cursor for the length of one file operation.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

int write_dxf_asking(QWidget* parent, const char* file_name, const Object* object,
                     DxfSaveOptions& options)
{
    CDxfSaveOptionsDlg dialog(parent);
    dialog.options = options;
    if (dialog.DoModal() != IDOK)
        return 0;
    options = dialog.options;
    WaitCursor wait;
    return write_dxf(file_name, object, options);
}

int read_dxf_asking(QWidget* parent, const char* file_name, List* objects, DxfLoadOptions& options)
{
    CDxfLoadOptionsDlg dialog(parent);
    dialog.options = options;
    if (dialog.DoModal() != IDOK)
        return 0;
    options = dialog.options;
    WaitCursor wait;
    return read_dxf(file_name, objects, options);
}
