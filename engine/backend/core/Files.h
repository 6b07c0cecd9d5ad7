// Reading the files the game depends on (saves, scene data, images): only regular files, and
// only up to a size the file could sensibly have. A directory, a named pipe or a device in a
// file's place is refused with a reason instead of hanging the game or filling its memory.
#pragma once

#include <cstddef>
#include <string>

namespace engine::backend {

struct FileRead {
    enum class Status {
        Ok,
        Missing,     // nothing at the path (or a folder on the way is missing or is a file)
        Unreadable,  // there, but it cannot be opened or read (permissions, an I/O error)
        NotRegular,  // a directory, a named pipe, a device or a socket
        TooLarge,    // larger than the limit; bytes then holds its first maxBytes bytes
    };
    Status status = Status::Missing;
    std::string bytes;
    std::string reason;  // what is wrong, for a message ("a directory", "Permission denied")
};

FileRead ReadFile(const std::string& path, size_t maxBytes);

// Files held in memory, read by ReadFile and IsRegularFile before the disk is looked at: the web
// page's assets come as one pack (web/tools/pack.mjs) and the page has no file system. A pack is
// "EYEPACK1", a count, each file's path and size, then the files' bytes in that order (numbers
// as 32-bit little-endian). Its files are mounted at `at` + "/" + path; false with the reason,
// and nothing mounted, when the bytes are not a whole pack.
bool MountPack(std::string pack, const std::string& at, std::string* error);

// Whether a regular file is at the path (not a folder, a pipe or a device).
[[nodiscard]] bool IsRegularFile(const std::string& path);

// "the file is a directory", "larger than 1 MiB" ...: the reason of a read that is not Ok.
std::string Describe(const FileRead& read);

// A size in bytes as people say it: 512 bytes, 64 KiB, 1 MiB.
std::string SizeText(size_t bytes);

}  // namespace engine::backend
