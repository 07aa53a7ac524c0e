// The program's shared message routines: every failure is told to the user
// through them, in a modal box, through the message sink. The error_message
// forms speak for the program (main window, the program's caption); the
// error_box forms are owned by a given window (a dialog, a render window,
// a module's page) and carry the caption "Error".
#pragma once

// "Not enough memory".
void error_no_memory();

// A plain message box with the text.
void error_message(const char* text);

// Formats the text like printf, then error_message. error_printf2 is the
// same for formats with two arguments.
void error_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void error_printf2(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A message box owned by parent (a QWidget* in the program), or by the main
// window when parent is null.
void error_box(void* parent, const char* text);
void error_no_memory_box(void* parent);
void error_box_printf(void* parent, const char* format, ...) __attribute__((format(printf, 2, 3)));
void error_box_printf2(void* parent, const char* format, ...) __attribute__((format(printf, 2, 3)));
