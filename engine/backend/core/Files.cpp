// Regular files only, read up to a limit.
#include "engine/backend/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace engine::backend {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

FileRead Failed(FileRead::Status status, std::string reason) {
    FileRead r;
    r.status = status;
    r.reason = std::move(reason);
    return r;
}

}  // namespace

// stat follows symbolic links, so a link to a regular file counts; a failed stat of whatever cause
// gives false, not only an absent file.
bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FileRead ReadFile(const std::string& path, size_t maxBytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        const bool absent = err == ENOENT || err == ENOTDIR;
        return Failed(absent ? FileRead::Status::Missing : FileRead::Status::Unreadable, std::strerror(err));
    }
    // Looked at before opening: opening a named pipe would wait for a writer.
    if (!S_ISREG(st.st_mode)) return Failed(FileRead::Status::NotRegular, KindOf(st.st_mode));
    // O_NONBLOCK keeps the open from waiting if a pipe took the path's place after the stat;
    // O_NOCTTY keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the
    // descriptor out of executed programs.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Failed(FileRead::Status::Unreadable, std::strerror(errno));
    // The path may have been replaced between the look and the open.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Failed(FileRead::Status::NotRegular, KindOf(st.st_mode));
    }
    FileRead r;
    r.status = FileRead::Status::Ok;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Replaces the whole result, so bytes gathered before the error are dropped and a
            // partial file is not returned as content.
            r = Failed(FileRead::Status::Unreadable, std::strerror(errno));
            break;
        }
        if (n == 0) break;
        const size_t room = maxBytes - r.bytes.size();
        // A file of exactly maxBytes is still Ok: with a limit of 65536, room falls to 0 and the
        // next read must return 0. One byte more gives TooLarge, and room never goes below zero
        // because at most room bytes are appended.
        if (static_cast<size_t>(n) > room) {
            r.bytes.append(buf, room);
            r.status = FileRead::Status::TooLarge;
            r.reason = "larger than " + SizeText(maxBytes);
            break;
        }
        r.bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return r;
}

std::string Describe(const FileRead& read) {
    switch (read.status) {
        case FileRead::Status::Ok:
            return "read";
        case FileRead::Status::Missing:
            return "missing";
        case FileRead::Status::Unreadable:
            return "unreadable (" + read.reason + ")";
        case FileRead::Status::NotRegular:
            return "not a regular file (" + read.reason + ")";
        case FileRead::Status::TooLarge:
            return read.reason;
    }
    return read.reason;
}

std::string SizeText(size_t bytes) {
    // A larger unit is used only when it divides evenly, so nothing is rounded: 65536 gives 64
    // KiB, 1572864 gives 1536 KiB and 1500 stays 1500 bytes.
    if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace engine::backend
