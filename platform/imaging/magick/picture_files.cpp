// Writing a picture file beside its target and renaming it over the target
// once it was written whole.
#include "platform/imaging/magick/picture_files.h"

#include "core/kernel/atomic_save.h"
#include "platform/imaging/picture_library.h"

int replace_file_with(const std::string& file_name, const std::function<int(std::FILE*)>& write)
{
    // An empty name is refused before any temporary file is created, so nothing is left on disk.
    if (file_name.empty())
        return PICTURE_ERR_BAD_FILENAME;
    AtomicSave save;
    std::FILE* file = save.open(file_name.c_str());
    if (!file)
        return PICTURE_ERR_CREATE;
    const int result = write(file);
    // When the writer fails, the temporary file is abandoned and the target keeps its old
    // contents; the writer's own code is passed back.
    if (result != PICTURE_SUCCESS) {
        save.abort();
        return result;
    }
    // Even a fully written file fails with PICTURE_ERR_WRITE when the commit reports false.
    return save.commit() ? PICTURE_SUCCESS : PICTURE_ERR_WRITE;
}

int replace_file(const std::string& file_name, const void* bytes, std::size_t size)
{
    return replace_file_with(file_name, [&](std::FILE* f) {
        // A zero size succeeds without calling fwrite, giving an empty file; otherwise any short
        // write is a write failure.
        return size == 0 || std::fwrite(bytes, 1, size, f) == size ? PICTURE_SUCCESS
                                                                   : PICTURE_ERR_WRITE;
    });
}
