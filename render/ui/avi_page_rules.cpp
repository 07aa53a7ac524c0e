#include "render/ui/avi_page_rules.h"

#include "platform/video/avi_encoders.h"

// Decides which AVI page controls are enabled. Without "Generate AVI file" every control is off.
// The name and the compressor box follow that choice alone, and the rest follow the chosen
// encoder's about and configure flags and its capability bits, staying off when there is no entry.
AviPageEnable avi_page_enable(bool generate, const AviEncoderInfo* info)
{
    AviPageEnable enable;
    enable.nameAndCompressor = generate;
    if (!generate || !info)
        return enable;
    enable.about = info->has_about != 0;
    enable.configure = info->has_configure != 0;
    enable.quality = (info->flags & AVI_ENCODER_QUALITY) != 0;
    enable.keyFrames = (info->flags & AVI_ENCODER_TEMPORAL) != 0;
    enable.dataRate = (info->flags & AVI_ENCODER_CRUNCH) != 0;
    return enable;
}
