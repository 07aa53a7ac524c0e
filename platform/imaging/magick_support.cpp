/*
 * Initialises the imaging library once with resource limits, turns its exceptions into picture
 * result codes, and reads or replaces whole files for the codecs.
 */
#include "platform/imaging/magick_support.h"

#include "platform/imaging/picture_library.h"

#include <Magick++.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

void start_magick()
{
    static std::once_flag once;
    // call_once makes concurrent first callers wait until initialisation and every limit are in
    // place before any of them returns.
    std::call_once(once, [] {
        Magick::InitializeMagick(nullptr);
        // A picture of more than 32767 pixels on a side, or one that needs
        // more than a quarter gigabyte of pixels, is refused before it is
        // allocated; no pixel cache goes to disk.
        Magick::ResourceLimits::width(PICTURE_MAX_SIDE);
        Magick::ResourceLimits::height(PICTURE_MAX_SIDE);
        Magick::ResourceLimits::area(64ull * 1024 * 1024);
        Magick::ResourceLimits::memory(256ull * 1024 * 1024);
        Magick::ResourceLimits::map(256ull * 1024 * 1024);
        Magick::ResourceLimits::disk(0);
        Magick::ResourceLimits::thread(1);
    });
}

// The writing flag picks the create or write codes for a save and the open or read codes for a
// load. Anything not caught earlier, including other imaging-library errors, falls to the last
// handler.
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

int read_whole_file(const char* file_name, std::vector<uint8_t>* bytes)
{
    if (!file_name || !*file_name)
        return PICTURE_ERR_BAD_FILENAME;
    struct stat st {};
    if (stat(file_name, &st) != 0)
        return PICTURE_ERR_OPEN;
    // Directories, pipes and devices are refused here, and the size from stat sizes the buffer.
    if (!S_ISREG(st.st_mode))
        return PICTURE_ERR_OPEN;
    std::FILE* f = std::fopen(file_name, "rb");
    if (!f)
        return PICTURE_ERR_OPEN;
    try {
        bytes->resize(static_cast<std::size_t>(st.st_size));
    } catch (...) {
        std::fclose(f);
        return PICTURE_ERR_NO_MEMORY;
    }
    // An empty file skips fread, and a file that shrank after stat is trimmed to the bytes
    // actually read.
    const std::size_t got = bytes->empty() ? 0 : std::fread(bytes->data(), 1, bytes->size(), f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
        return PICTURE_ERR_READ;
    bytes->resize(got);
    return PICTURE_SUCCESS;
}

int replace_file(const std::string& file_name, const std::vector<uint8_t>& bytes)
{
    if (file_name.empty())
        return PICTURE_ERR_BAD_FILENAME;
    // The process id keeps two processes saving the same file from sharing one temporary.
    const std::string temp = file_name + ".tmp" + std::to_string(static_cast<long>(getpid()));
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return PICTURE_ERR_CREATE;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Each call stands left of && so it still runs after an earlier failure, and the file is
    // always closed.
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    // The rename happens only after every byte is flushed and synced. On any failure the temporary
    // is removed and the existing file is left unchanged.
    if (ok && std::rename(temp.c_str(), file_name.c_str()) == 0)
        return PICTURE_SUCCESS;
    std::remove(temp.c_str());
    return PICTURE_ERR_WRITE;
}
