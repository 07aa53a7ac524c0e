// The DXF commands' road through their options dialogs: ask, then read or
// write with a wait cursor. Each run of a dialog starts at its defaults. The
// wait cursor is taken down while a message of the read or write is shown.
#pragma once

class QWidget;
struct List;
struct Object;

// Runs "DXF Save Options"; on OK writes the object tree. 1 when the file was
// written, 0 when the dialog was cancelled or writing failed.
int write_dxf_asking(QWidget* parent, const char* file_name, const Object* object);

// Runs "DXF Load Options"; on OK reads the file and appends its objects to
// the list. 1, or 0 when cancelled or reading failed.
int read_dxf_asking(QWidget* parent, const char* file_name, List* objects);
