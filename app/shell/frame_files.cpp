// The frame's side of the editors' object and DXF files: the remembered
// object and spline directories and the DXF options dialogs.
#include "app/dialogs/dxf_file_dialogs.h"
#include "app/preferences/directory_memory.h"
#include "app/shell/frame_3d.h"
#include "platform/ui/file_dialog.h"

bool C3DFrame::RunFileDialogIn(int directory, FileDialogRequest& request)
{
    if (prefs_)
        set_dialog_initial_dir(*prefs_, DirectoryKind(directory), &request.initial_dir);
    if (!run_file_dialog(this, request))
        return false;
    if (prefs_)
        remember_dialog_dir(*prefs_, DirectoryKind(directory), request.file_name);
    UpdateAllPanes();
    return true;
}

bool C3DFrame::RunObjectFileDialog(FileDialogRequest& request)
{
    return RunFileDialogIn(DIR_OBJECT, request);
}

bool C3DFrame::RunSplineFileDialog(FileDialogRequest& request)
{
    return RunFileDialogIn(DIR_SPLINE, request);
}

int C3DFrame::ReadDxf(const char* fileName, List* objects)
{
    return read_dxf_asking(this, fileName, objects);
}

int C3DFrame::WriteDxf(const char* fileName, const Object* object)
{
    return write_dxf_asking(this, fileName, object);
}
