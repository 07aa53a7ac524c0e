#include "core/kernel/atomic_save.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Links followed before a chain counts as a loop, as the system counts them.
constexpr int MOST_LINKS = 40;

// The temporary name keeps at most this much of the target's name, so that
// it stays within the longest name a folder takes.
constexpr std::size_t KEPT_NAME = 200;

std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that a save replaces: each symbolic link of the last component is
// followed, also one that names a file not yet there, so that the link stays
// and its target gets the new content. Empty (errno ELOOP) for a loop.
std::string followed_target(const std::string& target)
{
    std::string path = target;
    for (int hops = 0; hops < MOST_LINKS; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        char text[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), text, sizeof text - 1);
        if (n <= 0)
            return path;
        const std::string named(text, static_cast<std::size_t>(n));
        path = named[0] == '/' ? named : folder_of(path) + "/" + named;
    }
    errno = ELOOP;
    return {};
}

// A file or folder is read-only for a save when the user may not write it or
// when none of its write permission bits is set (see save_target_writable).
bool read_only(const std::string& path, const struct stat& st, int access_mode)
{
    if (::access(path.c_str(), access_mode) != 0)
        return true;
    if ((st.st_mode & 0222) == 0) {
        errno = EACCES;
        return true;
    }
    return false;
}

// Whether `path`, already followed, may be created or replaced.
bool writable(const std::string& path)
{
    const std::string folder = folder_of(path);
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    if (read_only(folder, st, W_OK | X_OK))
        return false;
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    // Devices and pipes cannot be replaced by a renamed file.
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    return !read_only(path, st, W_OK);
}

// Gives the new file the owner, group and permissions of the file it
// replaces. Changing the owner is allowed to root only, the group to members
// of it; either may fail without harm, the permissions are set in any case
// (after the owner, which would clear set-id bits).
void keep_attributes(int fd, const std::string& target)
{
    struct stat st;
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
        (void)!::fchown(fd, st.st_uid, st.st_gid);
    ::fchmod(fd, st.st_mode & 07777);
}

// Makes the rename itself durable; a folder that cannot be synced (some
// file systems refuse) leaves the save as done.
void sync_folder(const std::string& path)
{
    const int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

int save_target_writable(const char* target)
{
    if (!target || !*target) {
        errno = ENOENT;
        return 0;
    }
    const std::string path = followed_target(target);
    return !path.empty() && writable(path);
}

FILE* AtomicSave::open(const char* target)
{
    abort();
    if (!target || !*target) {
        errno = ENOENT;
        return nullptr;
    }
    target_ = followed_target(target);
    if (target_.empty() || !writable(target_))
        return nullptr;
    const std::string folder = folder_of(target_);
    const std::size_t slash = target_.rfind('/');
    const std::string base =
        (slash == std::string::npos ? target_ : target_.substr(slash + 1)).substr(0, KEPT_NAME);

    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", unsigned(random()));
        std::string name = folder + "/." + base + "." + suffix + ".tmp";
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return nullptr;
        }
        keep_attributes(fd, target_);
        stream_ = ::fdopen(fd, "w+b");
        if (!stream_) {
            const int error = errno;
            ::close(fd);
            ::unlink(name.c_str());
            errno = error;
            return nullptr;
        }
        temporary_ = std::move(name);
        return stream_;
    }
    errno = EEXIST;
    return nullptr;
}

int AtomicSave::commit()
{
    if (!stream_)
        return 0;
    bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
    ok = ok && ::fsync(fileno(stream_)) == 0;
    int error = errno;
    if (std::fclose(stream_) != 0 && ok) {
        ok = false;
        error = errno;
    }
    stream_ = nullptr;
    if (ok && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
        errno = error ? error : EIO;
        return 0;
    }
    temporary_.clear();
    sync_folder(target_);
    return 1;
}

void AtomicSave::abort()
{
    const int error = errno;
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    errno = error;
}

int save_bytes_atomically(const char* target, const void* bytes, std::size_t size)
{
    AtomicSave save;
    FILE* stream = save.open(target);
    if (!stream)
        return 0;
    if (size != 0 && std::fwrite(bytes, 1, size, stream) != size) {
        const int error = errno;
        save.abort();
        errno = error ? error : EIO;
        return 0;
    }
    return save.commit();
}
