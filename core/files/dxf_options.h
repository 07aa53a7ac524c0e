// The choices of the DXF options dialogs, as plain records so that the file
// routines run without a window: the dialog fills them, the reader and the
// writer take them.
#pragma once

#include <string>

// How the writer names layers and colours and which entities it writes.
struct DxfSaveOptions {
    int layer_mode = 0;           // 0 layer "0"; 1 each object's name; 2 layer_name
    std::string layer_name = "0"; // used in layer mode 2
    int color_mode = 0;           // 0 no colour group; 1 a new colour per object; 2 one colour
    int file_type = 0;            // 0 PolyFace Mesh; 1 3DFACE
    int color_number = 1;         // the (starting) colour, 0..255
};

// How the reader groups entities into objects and which it skips.
struct DxfLoadOptions {
    int object_mode = 0;            // 0 one object; 1 per layer; 2 per colour; 3 customize
    bool new_entity_object = false; // customize: every entity starts an object
    bool new_layer_object = false;  // customize: a new layer starts an object
    bool new_color_object = false;  // customize: a new colour starts an object
    bool ignore_2d = true;          // skip entities without thickness
    bool ignore_3d = false;         // skip entities with a thickness
};

enum DxfObjectMode {
    DXF_ONE_OBJECT = 0,
    DXF_PER_LAYER = 1,
    DXF_PER_COLOR = 2,
    DXF_CUSTOMIZE = 3,
};
