/*
 * Writes a temporary file next to the target and renames it over the target only after a full
 * flush. open resolves the target, creates an exclusive temporary file and opens it as stream_;
 * commit flushes, syncs, closes and renames it; abort, also run by open and the destructor, closes
 * the stream and deletes the temporary file.
 */
#include "core/files/atomic_save.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file that a save replaces: a symbolic link is followed, so that the
// link stays and its target gets the new content.
std::string resolved_target(const char* target)
{
    char resolved[PATH_MAX];
    if (realpath(target, resolved))
        return resolved;
    return target;
}

} // namespace

FILE* AtomicSave::open(const char* target)
{
    // Drops any unfinished earlier save, so its temporary file is not left behind.
    abort();
    if (!target || !*target)
        return nullptr;
    target_ = resolved_target(target);
    const std::size_t slash = target_.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);

    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", unsigned(random()));
        // For dir/doc.txt this makes a hidden name such as dir/.doc.txt.0000002a.tmp; O_EXCL makes
        // an existing name fail with EEXIST, which tries a new suffix, while any other error ends
        // the attempt.
        std::string name = folder + "." + base + "." + suffix + ".tmp";
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return nullptr;
        }
        struct stat existing;
        if (::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
            ::fchmod(fd, existing.st_mode & 07777);
        stream_ = ::fdopen(fd, "w+b");
        if (!stream_) {
            ::close(fd);
            ::unlink(name.c_str());
            return nullptr;
        }
        temporary_ = std::move(name);
        return stream_;
    }
    return nullptr;
}

int AtomicSave::commit()
{
    if (!stream_)
        return 0;
    bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
    ok = ok && ::fsync(fileno(stream_)) == 0;
    // The stream is closed even when the flush or sync failed, and the rename runs only if all
    // three steps succeeded.
    ok = std::fclose(stream_) == 0 && ok;
    stream_ = nullptr;
    ok = ok && std::rename(temporary_.c_str(), target_.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return 0;
    }
    temporary_.clear();
    return 1;
}

void AtomicSave::abort()
{
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}
