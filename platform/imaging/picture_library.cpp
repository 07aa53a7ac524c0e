// The picture operations as callers see them: the record helpers are here;
// file information, loading and saving go to the codec library, which is
// opened at the first of them.
#include "platform/imaging/picture_library.h"

#include "core/kernel/message_sink.h"
#include "platform/imaging/picture_codecs.h"

#include <cstdlib>
#include <unistd.h>

namespace {

std::string program_directory()
{
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0)
        return {};
    path.resize(static_cast<std::size_t>(n));
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

std::vector<std::string> picture_codec_candidates()
{
    const char* chosen = std::getenv("SOLVANE_PICTURE_LIBRARY");
    if (chosen && *chosen)
        return {chosen};
    std::vector<std::string> out;
    const std::string dir = program_directory();
    if (!dir.empty())
        out.push_back(dir + "/../lib/solvane/" PICTURE_CODEC_LIBRARY);
#ifdef SOLVANE_PICTURE_CODECS_BUILT
    out.push_back(SOLVANE_PICTURE_CODECS_BUILT);
#endif
    return out;
}

// The imaging library reads its resource limits when it is loaded: the
// folder beside the codec library that holds ours is put first on its
// configuration path.
static void name_codec_configuration(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return;
    std::string dirs = path.substr(0, slash) + "/solvane-imaging";
    const char* before = std::getenv("MAGICK_CONFIGURE_PATH");
    if (before && *before) {
        if (std::string(before).rfind(dirs, 0) == 0)
            return;
        dirs += ":" + std::string(before);
    }
    setenv("MAGICK_CONFIGURE_PATH", dirs.c_str(), 1);
}

int bind_picture_codecs(const std::string& path, PictureCodecBinding* binding)
{
    binding->table = nullptr;
    name_codec_configuration(path);
    if (!binding->library.load(path)) {
        binding->error = binding->library.error();
        return 0;
    }
    auto entry = reinterpret_cast<PictureCodecEntry>(binding->library.symbol(PICTURE_CODEC_ENTRY));
    const PictureCodecTable* table = entry ? entry() : nullptr;
    if (!table || table->version != PICTURE_CODEC_TABLE_VERSION || !table->file_info ||
        !table->load_file || !table->save_file) {
        binding->error = path + ": not a picture codec library of this version";
        binding->library.free();
        return 0;
    }
    binding->table = table;
    binding->error.clear();
    return 1;
}

const PictureCodecTable* picture_codecs()
{
    // Bound once and kept open until the process ends: the imaging library
    // keeps process-wide state that must not be unmapped under it.
    static const PictureCodecBinding* const bound = []() -> const PictureCodecBinding* {
        auto* binding = new PictureCodecBinding;
        std::string reasons;
        for (const std::string& path : picture_codec_candidates()) {
            if (bind_picture_codecs(path, binding))
                return binding;
            reasons += "\n" + binding->error;
        }
        delete binding;
        report_message("The picture library could not be loaded, so pictures can be neither "
                       "read nor written." +
                           reasons,
                       {}, ICON_ERROR);
        return nullptr;
    }();
    return bound ? bound->table : nullptr;
}

int picture_file_info(const char* file_name, PictureFileInfo* info)
{
    if (!file_name || !*file_name)
        return PICTURE_ERR_BAD_FILENAME;
    const PictureCodecTable* codecs = picture_codecs();
    return codecs ? codecs->file_info(file_name, info) : PICTURE_ERR_NO_LIBRARY;
}

int picture_load_file(const char* file_name, PictureBitmap* bitmap, int bits_per_pixel,
                      int color_order, int flags, PictureReadRows read_rows, void* user)
{
    (void)flags;
    if (!file_name || !*file_name)
        return PICTURE_ERR_BAD_FILENAME;
    const PictureCodecTable* codecs = picture_codecs();
    return codecs
               ? codecs->load_file(file_name, bitmap, bits_per_pixel, color_order, read_rows, user)
               : PICTURE_ERR_NO_LIBRARY;
}

int picture_save_file(const char* file_name, PictureBitmap* bitmap, int format, int bits_per_pixel,
                      int quality, int palette_mode, PictureWriteRows write_rows, void* user)
{
    // The palette mode follows from the two depths (8-bit rows bring their
    // colour table, 24-bit rows saved at 8 bits get a palette of their own),
    // so the depths alone decide what is written.
    (void)palette_mode;
    if (!file_name || !*file_name)
        return PICTURE_ERR_BAD_FILENAME;
    const PictureCodecTable* codecs = picture_codecs();
    return codecs ? codecs->save_file(file_name, bitmap, format, bits_per_pixel, quality,
                                      write_rows, user)
                  : PICTURE_ERR_NO_LIBRARY;
}
