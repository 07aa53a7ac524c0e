// The picture viewer's window icon: a framed picture, drawn by the program.
#pragma once

#include <QIcon>

QIcon viewer_icon();
