/*
 * Starts the imaging library once and gives the picture code three helpers: turning a library
 * exception into a picture error code, reading a whole regular file into a blob, and writing an
 * image to an already open stdio file. start_magick has to run before any picture is read, because
 * it installs the ceilings and the budgeted allocators.
 */
#include "platform/imaging/magick/magick_support.h"

#include "platform/imaging/magick/magick_budget.h"
#include "platform/imaging/picture_library.h"

#include <Magick++.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <new>
#include <sys/stat.h>

void start_magick()
{
    // call_once runs the setup a single time even when several threads call at once; the limits
    // are installed only after the library is initialized.
    static std::once_flag once;
    std::call_once(once, [] {
        Magick::InitializeMagick(nullptr);
        install_imaging_limits();
    });
}

// Rethrowing lets the catch clauses match by type, first match winning; a nonzero `writing` turns
// open, blob and coder errors into create or write codes.
int picture_code_for_exception(const std::exception_ptr& error, int writing)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return PICTURE_ERR_NO_MEMORY;
    } catch (const Magick::ErrorResourceLimit&) {
        return PICTURE_ERR_NO_MEMORY;
    } catch (const Magick::WarningResourceLimit&) {
        return PICTURE_ERR_NO_MEMORY;
    } catch (const Magick::ErrorFileOpen&) {
        return writing ? PICTURE_ERR_CREATE : PICTURE_ERR_OPEN;
    } catch (const Magick::ErrorBlob&) {
        return writing ? PICTURE_ERR_WRITE : PICTURE_ERR_READ;
    } catch (const Magick::ErrorMissingDelegate&) {
        return PICTURE_ERR_UNSUPPORTED_FORMAT;
    } catch (const Magick::ErrorCoder&) {
        return writing ? PICTURE_ERR_WRITE : PICTURE_ERR_UNKNOWN_COMPRESSION;
    } catch (...) {
        return writing ? PICTURE_ERR_WRITE : PICTURE_ERR_INVALID_FORMAT;
    }
}

int read_whole_file(const char* file_name, Magick::Blob* blob)
{
    if (!file_name || !*file_name)
        return PICTURE_ERR_BAD_FILENAME;
    struct stat st {};
    if (stat(file_name, &st) != 0)
        return PICTURE_ERR_OPEN;
    if (!S_ISREG(st.st_mode))
        return PICTURE_ERR_OPEN;
    std::FILE* f = std::fopen(file_name, "rb");
    if (!f)
        return PICTURE_ERR_OPEN;
    // A file that shrank since stat leaves `got` below `size`, and only `got` bytes reach the
    // blob; an empty file still gets a one-byte buffer and skips fread.
    const auto size = static_cast<std::size_t>(st.st_size);
    // The blob takes the buffer as it is: no zero-fill, no copy.
    auto* data = new (std::nothrow) uint8_t[size ? size : 1];
    if (!data) {
        std::fclose(f);
        return PICTURE_ERR_NO_MEMORY;
    }
    const std::size_t got = size ? std::fread(data, 1, size, f) : 0;
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        delete[] data;
        return PICTURE_ERR_READ;
    }
    try {
        // Once this succeeds, the blob owns the new[] buffer; if it throws, the buffer is still
        // ours and is freed here.
        blob->updateNoCopy(data, got, Magick::Blob::NewAllocator);
    } catch (...) {
        delete[] data;
        return PICTURE_ERR_NO_MEMORY;
    }
    return PICTURE_SUCCESS;
}

int write_image_to(Magick::Image& image, std::FILE* file)
{
    // Unshares the image before its core filename is overwritten, so other Magick++ copies keep
    // theirs.
    image.modifyImage();
    MagickCore::Image* core = image.image();
    MagickCore::ImageInfo* info = MagickCore::CloneImageInfo(image.imageInfo());
    if (!info)
        return PICTURE_ERR_NO_MEMORY;
    MagickCore::SetImageInfoFile(info, file);
    // The file name only names the encoder: nothing of the target's name
    // reaches the library, which would read patterns and options in it.
    const std::string coder = std::string(core->magick) + ":";
    MagickCore::CopyMagickString(info->filename, coder.c_str(), MagickPathExtent);
    MagickCore::CopyMagickString(core->filename, coder.c_str(), MagickPathExtent);
    // Drops earlier errors so that the severity checked below comes from this write alone.
    MagickCore::ClearMagickException(&core->exception);
    const MagickCore::MagickBooleanType written = MagickCore::WriteImage(info, core);
    MagickCore::DestroyImageInfo(info);
    if (written == MagickCore::MagickFalse ||
        core->exception.severity >= MagickCore::ErrorException)
        return core->exception.severity == MagickCore::ResourceLimitError ? PICTURE_ERR_NO_MEMORY
                                                                          : PICTURE_ERR_WRITE;
    return PICTURE_SUCCESS;
}
