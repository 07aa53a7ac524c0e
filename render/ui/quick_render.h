// QuickRender: the settings sheet, then a render output of copies of the
// editor's objects seen from its perspective view. The editor's command
// gathers what its view shows into a QuickRenderView; the application gives
// the place where render outputs live and the values the sheet remembers.
#pragma once

#include "render/driver/quick_render_scene.h"

#include <functional>
#include <string>

class CRenderOutputHost;
class QWidget;

// 1 when a render output was started, else 0 (nothing is left behind).
// `globals` adds the sheet's Globals and Stars/Fog pages, whose values stand
// in for a project's global settings (so not in the Stage editor).
// `browseImage` is the program's picture file dialog behind the Globals
// page's Browse buttons (path in and out; false when cancelled).
int quick_render(const QuickRenderView& view, QuickRenderValues* remembered, bool globals,
                 CRenderOutputHost* host, QWidget* viewWindow,
                 const std::function<bool(QWidget*, std::string&)>& browseImage = {});
