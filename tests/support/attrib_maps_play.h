// The attribute sheet's Maps page in tests of the real main window: a brush
// entry whose axes Edit Axes can move, and a texture added through the page
// as the user adds one.
#pragma once

#include "app/shell/frame_3d.h"
#include "core/kernel/axis_frame.h"
#include "core/kernel/strings.h"
#include "core/model/object_attachments.h"
#include "platform/ui/file_dialog.h"
#include "render/ui/attrib_maps_page.h"
#include "render/ui/attrib_sheet.h"
#include "tests/support/dialog_play.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <string>

// The brush entry WOOD of the picture file, fully mixed, its axes the
// identity frame, 32 units wide and deep; the caller puts it in a list.
inline MapEntry* new_wood_brush(const char* picture)
{
    MapEntry* brush = new_map(1);
    brush->name = str_dup(picture);
    set_name_field(brush->brush.label, "WOOD");
    brush->brush.mix = 1.0f;
    brush->axes.frame = identity_frame();
    brush->axes.size = Vector{32, 1, 32};
    return brush;
}

// The file dialogs of the attribute sheet choose the file.
inline void choose_in_attrib_file_dialogs(C3DFrame* frame, const std::string& file)
{
    frame->attribServices.fileDialog = [file](QWidget*, FileDialogRequest& request) {
        set_chosen_file(request, file);
        return true;
    };
}

// Plays the sheet that the next Attributes opens: Add Texture on the Maps
// page with the module file chosen, then OK.
inline void play_add_texture(C3DFrame* frame, const std::string& module)
{
    choose_in_attrib_file_dialogs(frame, module);
    in_window<CAttribSheet>([](CAttribSheet* sheet) {
        ASSERT_TRUE(sheet->SetActivePage(4));
        sheet->maps()->addTexture->click();
        sheet->accept();
    });
}
