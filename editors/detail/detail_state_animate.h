// The picture a pane shows, as the State Animation frames take it.
#pragma once

#include "editors/common/pane_picture.h"
