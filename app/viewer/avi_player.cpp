/*
 * Plays an AVI's video in a top-level window that deletes itself when closed. Open reads the file,
 * asks the reader's decompressor for top-down 24-bit frames the size of the frame rectangle, and
 * shows the first frame. While playing, a QTimer calls Step every Interval() milliseconds and
 * pauses once Step fails. frame_ counts the frames already shown, so Play starts over from 0 after
 * the last one. play_avi_file builds the window, reports a file that cannot be read, and starts
 * playback.
 */
#include "app/viewer/avi_player.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

CAviPlayer::CAviPlayer() : QWidget(nullptr, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    screen_ = new QLabel(this);
    screen_->setAlignment(Qt::AlignCenter);
    pause_ = new QPushButton("&Pause", this);
    close_ = new QPushButton("&Close", this);
    timer_ = new QTimer(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(pause_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(screen_, 1);
    layout->addLayout(buttons);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (!Step())
            Pause();
    });
    connect(pause_, &QPushButton::clicked, this, [this] { Playing() ? Pause() : Play(); });
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
}

int CAviPlayer::Open(const std::string& fileName)
{
    if (!reader_.Open(fileName.c_str()))
        return 0;
    BitmapInfoHeader wanted;
    wanted.biWidth = reader_.info.rcFrame.right - reader_.info.rcFrame.left;
    // A negative height asks for top-down rows, so the first row in memory is the top of the
    // picture.
    wanted.biHeight = -(reader_.info.rcFrame.bottom - reader_.info.rcFrame.top);
    wanted.biBitCount = 24;
    if (!reader_.OpenDecompressor(&wanted, 0))
        return 0;
    setWindowTitle(QString::fromStdString(fileName));
    frame_ = 0;
    if (!Step())
        return 0;
    return 1;
}

int CAviPlayer::Interval() const
{
    // The rate is dwRate/dwScale frames per second. For example, 30000/1001 gives about 29.97 fps
    // and round(33.37) = 33 ms. A zero scale or rate falls back to 100 ms, and any result is
    // clamped to 1..10000 ms.
    const double rate = reader_.info.dwScale ? double(reader_.info.dwRate) / reader_.info.dwScale : 0;
    return rate > 0 ? std::clamp(static_cast<int>(1000.0 / rate + 0.5), 1, 10000) : 100;
}

bool CAviPlayer::Playing() const
{
    return timer_->isActive();
}

void CAviPlayer::Play()
{
    if (frame_ >= FrameCount())
        frame_ = 0;
    pause_->setText("&Pause");
    timer_->start(Interval());
}

void CAviPlayer::Pause()
{
    timer_->stop();
    pause_->setText("&Play");
}

bool CAviPlayer::Step()
{
    // Reader frames are numbered from 1 and frame_ counts frames already shown, so the next frame
    // is frame_+1.
    if (frame_ >= FrameCount() || !reader_.GetFrame(frame_ + 1))
        return false;
    ++frame_;
    ShowFrame();
    return true;
}

void CAviPlayer::ShowFrame()
{
    BitmapInfoHeader h;
    std::memcpy(&h, reader_.frame, sizeof h);
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // The pixel rows start biSize bytes into the frame, each row padded to avi_row_bytes. copy()
    // makes the picture independent of the reader's frame buffer.
    const QImage rows(reader_.frame + h.biSize, h.biWidth, height,
                      avi_row_bytes(h.biWidth, 24), QImage::Format_BGR888);
    picture_ = rows.copy();
    screen_->setPixmap(QPixmap::fromImage(picture_));
}

CAviPlayer* play_avi_file(const std::string& fileName, QWidget* parent)
{
    auto* player = new CAviPlayer;
    if (!player->Open(fileName)) {
        // Open reports nothing, so a fresh reader repeats the open and the first-frame read to
        // produce the message.
        CAviReader reader;
        if (!reader.Open(fileName.c_str()) || !reader.GetFrame(1))
            reader.ReportError(parent, fileName.c_str());
        delete player;
        return nullptr;
    }
    if (parent)
        player->setParent(parent, Qt::Window);
    player->show();
    player->Play();
    return player;
}
