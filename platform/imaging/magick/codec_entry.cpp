// The one symbol the codec library exports: its table of operations.
#include "platform/imaging/magick/codecs.h"
#include "platform/imaging/picture_codec_table.h"

extern "C" __attribute__((visibility("default"))) const PictureCodecTable* solvane_picture_codecs()
{
    static const PictureCodecTable table = {PICTURE_CODEC_TABLE_VERSION, codec_file_info,
                                            codec_load_file, codec_save_file};
    return &table;
}
