// Regular files only, read up to a limit.
#include "engine/backend/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::backend {

namespace {

// Turns the file type bits of a stat mode into the words Describe puts in brackets. The last line
// takes whatever the four tests leave over, a regular file's mode included.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Builds a result with no bytes, so content read before a failure never travels with it.
FileRead Failed(FileRead::Status status, std::string reason) {
    FileRead r;
    r.status = status;
    r.reason = std::move(reason);
    return r;
}

// The mounted packs' bytes, kept for the life of the program, and each file's place in them.
struct Mounted {
    std::deque<std::string> packs;  // a deque: each pack's bytes stay where they are
    // The views point into `packs`, so a pack's string must not be changed or removed once its
    // files are listed here.
    std::unordered_map<std::string, std::string_view> files;
};

// Built on the first call, so it is ready however early a pack is mounted. Nothing locks it
// afterwards: mounting must not overlap with reads on another thread.
Mounted& Mounts() {
    static Mounted m;
    return m;
}

// Paths are compared character by character, with no tidying: "data/./a" does not find "data/a".
const std::string_view* MountedFile(const std::string& path) {
    const auto& files = Mounts().files;
    const auto it = files.find(path);
    return it == files.end() ? nullptr : &it->second;
}

constexpr char kPackMagic[8] = {'E', 'Y', 'E', 'P', 'A', 'C', 'K', '1'};

}  // namespace

// Works in two passes: the whole list is read and every size checked first, and only then is the
// shared table touched, which is why a refused pack leaves nothing behind.
bool MountPack(std::string pack, const std::string& at, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    size_t pos = 0;
    // `pos` never passes the end of the pack, so the subtraction cannot wrap. Putting the number
    // together byte by byte makes it independent of the machine's byte order and alignment: 2C 01
    // 00 00 reads as 300.
    const auto u32 = [&](uint32_t& v) {
        if (pack.size() - pos < 4) return false;
        const auto* b = reinterpret_cast<const unsigned char*>(pack.data() + pos);
        v = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
        pos += 4;
        return true;
    };
    if (pack.size() < sizeof kPackMagic || std::memcmp(pack.data(), kPackMagic, sizeof kPackMagic) != 0)
        return fail("not a pack of files");
    pos = sizeof kPackMagic;
    uint32_t count = 0;
    if (!u32(count)) return fail("a pack cut short in its count");
    struct Entry {
        std::string path;
        uint32_t size;
    };
    std::vector<Entry> entries;
    // Each entry takes at least eight bytes: a count past what the pack could hold is refused
    // before anything is reserved for it.
    if (count > (pack.size() - pos) / 8) return fail("a pack with more files than it has room for");
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0, size = 0;
        if (!u32(length) || pack.size() - pos < length) return fail("a pack cut short in its list of files");
        std::string name = pack.substr(pos, length);
        pos += length;
        if (!u32(size)) return fail("a pack cut short in its list of files");
        if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos)
            return fail("a pack with a bad file name");
        entries.push_back({at + "/" + name, size});
    }
    // Summed against what is left, so that sizes cannot wrap round (size_t is 32 bits in the page).
    size_t total = 0;
    for (const Entry& e : entries) {
        if (e.size > pack.size() - pos - total) return fail("a pack whose files are not the size it says");
        total += e.size;
    }
    // The loop has caught files that need too many bytes; this catches bytes left over after the
    // last file.
    if (pack.size() - pos != total) return fail("a pack whose files are not the size it says");
    Mounted& m = Mounts();
    // Moved in before any view is taken: a short string keeps its bytes inside the object, so a
    // view of `pack` itself would not survive the move.
    m.packs.push_back(std::move(pack));
    const std::string& kept = m.packs.back();
    for (const Entry& e : entries) {
        // `pos` still stands just past the list. With files "a" of 3 bytes and "b" of 5, the list
        // ends at 8 + 4 + 9 + 9 = 30, so "a" is bytes 30 to 32 and "b" 33 to 37. A path mounted
        // before now gives the newer bytes.
        m.files[e.path] = std::string_view(kept).substr(pos, e.size);
        pos += e.size;
    }
    return true;
}

bool IsRegularFile(const std::string& path) {
    if (MountedFile(path)) return true;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FileRead ReadFile(const std::string& path, size_t maxBytes) {
    if (const std::string_view* body = MountedFile(path)) {
        FileRead r;
        r.status = FileRead::Status::Ok;
        if (body->size() > maxBytes) {
            r.bytes.assign(body->data(), maxBytes);
            r.status = FileRead::Status::TooLarge;
            r.reason = "larger than " + SizeText(maxBytes);
        } else {
            r.bytes.assign(body->data(), body->size());
        }
        return r;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        // ENOTDIR means that a folder on the way is really a file, so nothing can be at the path.
        // Other errors, such as a denied permission, do not prove absence and count as Unreadable.
        const bool absent = err == ENOENT || err == ENOTDIR;
        return Failed(absent ? FileRead::Status::Missing : FileRead::Status::Unreadable, std::strerror(err));
    }
    // Looked at before opening: opening a named pipe would wait for a writer.
    if (!S_ISREG(st.st_mode)) return Failed(FileRead::Status::NotRegular, KindOf(st.st_mode));
    // O_NONBLOCK keeps the open from waiting if a pipe has taken the path since the look.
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
            r = Failed(FileRead::Status::Unreadable, std::strerror(errno));
            break;
        }
        if (n == 0) break;
        // Cannot wrap, as `bytes` never grows past maxBytes. A file of exactly the limit leaves no
        // room, and the next read returns 0 and ends the loop as Ok; one byte more makes it
        // TooLarge.
        const size_t room = maxBytes - r.bytes.size();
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
            // Already a whole phrase ("larger than 64 KiB"), so it needs no words round it.
            return read.reason;
    }
    return read.reason;
}

// A larger unit is used only when it divides exactly, so nothing is rounded: 1048576 gives "1
// MiB", 1572864 gives "1536 KiB" and 1500 stays "1500 bytes".
std::string SizeText(size_t bytes) {
    if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace engine::backend
