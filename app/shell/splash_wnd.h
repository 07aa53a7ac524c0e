// The splash window: the program's title picture, shown while the main
// frame comes up, closed by its 3000 ms timer or by the first key press or
// mouse click anywhere in the program (which it swallows). At most one
// exists.
#pragma once

#include <QImage>
#include <QWidget>

class QEvent;
class QObject;
class TimerSet;

class CSplashWnd : public QWidget {
public:
    ~CSplashWnd() override;

    // Allows ShowSplashScreen to show a splash window.
    static void EnableSplashScreen(int enable);
    // Shows the splash window centred on the parent (or the screen) when
    // enabled and none exists.
    static void ShowSplashScreen(QWidget* parent);
    // Offered every input event of the program first: a key or button
    // press closes the splash window and is swallowed (returns 1).
    static int PreTranslateAppMessage(QObject* receiver, QEvent* event);
    // The splash window now showing, or null.
    static CSplashWnd* Instance();

    // Milliseconds the splash window stays up.
    static constexpr int kShowTime = 3000;

    void HideSplashScreen();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit CSplashWnd(const QImage& picture, QWidget* parent);

    QImage picture_;
    TimerSet* timers_;
};

// The splash picture of the program; null when it cannot be read.
QImage splash_picture();
