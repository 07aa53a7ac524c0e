// The Output File dialog as the picture viewer's Save As uses it: it starts
// from a format code and a quality and, after OK, gives the chosen file
// name with the format code and quality. The renderer's dialog fills the
// chooser; until one is set the viewer offers a plain save dialog of the
// same picture types.
#pragma once

#include <QString>
#include <functional>
#include <string>

class QWidget;

// The Save As choice the application remembers from one Save As to the next.
struct PictureSaveMemory {
    int format = 6;
    int quality = 2;
};

struct OutputFileChoice {
    std::string fileName;
    int format = 6;
    int quality = 2;
};

// Runs the dialog on `choice` (format and quality set before); true on OK.
using OutputFileChooser = std::function<bool(QWidget* parent, OutputFileChoice& choice)>;

// The picture types of the save dialog, in the order the render settings
// list them: label, pattern and format code.
struct OutputFileType {
    const char* label;
    const char* pattern;
    int format;
};
const OutputFileType* output_file_types(int* count);

// The extension a type's pattern gives a file name typed without one: the
// three letters of a pattern "*.xyz", else none.
QString output_file_default_suffix(const char* pattern);

// A save dialog of those types, starting at the type of the choice's format.
// A file name without an extension gets the selected type's.
bool choose_output_file_plain(QWidget* parent, OutputFileChoice& choice);
