#include "platform/store/file_write.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace furrow {

namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 40;

std::string reason(int err) {
    return std::generic_category().message(err);
}

// How a path is written once its links are followed.
enum class Way { Replace, InPlace };

struct Target {
    fs::path path;  // the final file, links followed
    Way way = Way::Replace;
    bool exists = false;
    mode_t mode = 0;
};

bool findTarget(const fs::path& file, Target& t, std::string& error) {
    // What the path leads to, as the system follows its links (/dev/stdout and
    // /proc/self/fd/N lead to pipes and terminals no link text names).
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
            t.path = file;
            t.way = Way::InPlace;
            return true;
        }
        if (S_ISDIR(st.st_mode)) {
            error = "is a folder";
            return false;
        }
        if (S_ISBLK(st.st_mode)) {
            error = "is a block device (a disk): it is not written over";
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            error = "is a socket or another special file that cannot be written";
            return false;
        }
        t.exists = true;
        t.mode = st.st_mode & 07777;
    }
    // A file to replace: its links followed to the name to rename over.
    fs::path p = file;
    for (int links = 0;; ++links) {
        struct stat link {};
        if (::lstat(p.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
        if (links == kMaxLinks) {
            error = "has too many levels of symbolic links";
            return false;
        }
        std::error_code ec;
        fs::path to = fs::read_symlink(p, ec);
        if (ec) {
            error = "cannot read the symbolic link: " + ec.message();
            return false;
        }
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    t.path = p;
    return true;
}

// Writes every byte; 0, or the errno of the failed write.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

fs::path partFileOf(const fs::path& file) {
    fs::path part = file;
    part += "." + std::to_string(::getpid()) + ".part";
    return part;
}

// Makes the part file, new and not a link; a leftover of an earlier run of this id is replaced.
int openPart(const fs::path& part, const Target& t) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(part.c_str(), flags, 0666);
    if (fd < 0 && errno == EEXIST && ::unlink(part.c_str()) == 0) fd = ::open(part.c_str(), flags, 0666);
    // A replaced file keeps its permissions.
    if (fd >= 0 && t.exists) ::fchmod(fd, t.mode);
    return fd;
}

bool replace(const Target& t, std::string_view bytes, std::string& error) {
    const fs::path part = partFileOf(t.path);
    int fd = openPart(part, t);
    if (fd < 0) {
        error = reason(errno);
        return false;
    }
    int err = writeAll(fd, bytes);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(part.c_str(), t.path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(part.c_str());
        error = reason(err);
        return false;
    }
    return true;
}

bool inPlace(const Target& t, std::string_view bytes, std::string& error) {
    int fd = ::open(t.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = reason(errno);
        return false;
    }
    int err = writeAll(fd, bytes);
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        error = reason(err);
        return false;
    }
    return true;
}

}  // namespace

bool writeWholeFile(const fs::path& file, std::string_view bytes, std::string& error) {
    Target t;
    if (!findTarget(file, t, error)) return false;
    return t.way == Way::InPlace ? inPlace(t, bytes, error) : replace(t, bytes, error);
}

bool canWriteWholeFile(const fs::path& file, std::string& error) {
    Target t;
    if (!findTarget(file, t, error)) return false;
    if (t.way == Way::InPlace) {
        if (::access(t.path.c_str(), W_OK) == 0) return true;
        error = reason(errno);
        return false;
    }
    const fs::path part = partFileOf(t.path);
    int fd = openPart(part, t);
    if (fd < 0) {
        error = reason(errno);
        return false;
    }
    ::close(fd);
    ::unlink(part.c_str());
    return true;
}

}  // namespace furrow
