// Writing a picture file beside its target and renaming it over the target
// once it was written whole.
#include "platform/imaging/magick/picture_files.h"

#include "platform/imaging/picture_library.h"

#include <unistd.h>

int replace_file_with(const std::string& file_name, const std::function<int(std::FILE*)>& write)
{
    if (file_name.empty())
        return PICTURE_ERR_BAD_FILENAME;
    const std::string temp = file_name + ".tmp" + std::to_string(static_cast<long>(getpid()));
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return PICTURE_ERR_CREATE;
    int result = write(f);
    bool ok = result == PICTURE_SUCCESS;
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(temp.c_str(), file_name.c_str()) == 0)
        return PICTURE_SUCCESS;
    std::remove(temp.c_str());
    return result == PICTURE_SUCCESS ? PICTURE_ERR_WRITE : result;
}

int replace_file(const std::string& file_name, const void* bytes, std::size_t size)
{
    return replace_file_with(file_name, [&](std::FILE* f) {
        return size == 0 || std::fwrite(bytes, 1, size, f) == size ? PICTURE_SUCCESS
                                                                   : PICTURE_ERR_WRITE;
    });
}
