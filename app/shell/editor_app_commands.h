// The Editor menu's Preferences and Play AVI, which every 3D editor offers
// and the application runs: the preferences live in the application, the
// player is a window of its own.
#pragma once

#include <functional>
#include <string>

class C3DEditor;
class QWidget;
struct EditorStartValues;
struct FileDialogRequest;
struct Preferences;

// What every new editor starts from, taken from the preferences (the
// palette is the application's own and stays).
void set_editor_start_values(EditorStartValues& start, const Preferences& prefs);

// Editor/Preferences: the "Editor Preferences" sheet over the editor; on OK
// the editor's colours and settings become the application's preferences
// and the starting values of the next editor. IDOK or IDCANCEL.
int run_editor_preferences(C3DEditor& editor, Preferences& prefs, EditorStartValues& start,
                           QWidget* parent);

// Editor/Play AVI: an AVI file chosen in the remembered AVI folder plays in
// the player window. `dialog` stands in for the file dialog (tests).
void run_play_avi(Preferences& prefs, QWidget* parent,
                  const std::function<bool(FileDialogRequest&)>& dialog = {});
