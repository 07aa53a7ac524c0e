// Windows that open at a size that shows them whole: every control at the
// size its layout asks for, and the whole title in the title bar, whatever
// the font and its scale.
#pragma once

class QString;
class QWidget;

// The width a title bar needs for this title at the application's font: the
// text and the room of the window's icon, buttons and frame.
int title_bar_width(const QString& title);

// Grows the window (never shrinks one already sized) to its layout's
// preferred size and to the width its title needs. Dialogs call it when they
// first show, or at the end of their constructor.
void fit_window(QWidget* window);
