// The small player window of Play AVI: it decodes the frames of an AVI
// file's video stream and shows them at the file's rate, with Pause (which
// becomes Play, and plays again from the start after the last frame) and
// Close.
#pragma once

#include "platform/video/avi_reader.h"

#include <QImage>
#include <QWidget>
#include <string>

class QLabel;
class QPushButton;
class QTimer;

class CAviPlayer : public QWidget {
    Q_OBJECT
public:
    CAviPlayer();

    // Opens the file; 0 when it cannot be read (nothing is reported here).
    int Open(const std::string& fileName);
    // Starts or stops the frames.
    void Play();
    void Pause();
    bool Playing() const;
    // Shows the next frame; false after the last one.
    bool Step();

    long CurrentFrame() const { return frame_; }
    long FrameCount() const { return static_cast<long>(reader_.info.dwLength); }
    // Milliseconds between frames at the file's rate.
    int Interval() const;
    const QImage& Picture() const { return picture_; }
    QPushButton* PauseButton() const { return pause_; }
    QPushButton* CloseButton() const { return close_; }

private:
    void ShowFrame();

    CAviReader reader_;
    long frame_ = 0;
    QImage picture_;
    QLabel* screen_ = nullptr;
    QPushButton* pause_ = nullptr;
    QPushButton* close_ = nullptr;
    QTimer* timer_ = nullptr;
};

// Play AVI: opens a player window on the file; a file that cannot be read is
// reported to `parent`. The window, or null.
CAviPlayer* play_avi_file(const std::string& fileName, QWidget* parent);
