// The preferences file of the native build.
#include "engine/backend/core/FilePrefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <sstream>

#include "engine/backend/core/Files.h"

namespace engine::backend {

namespace {

void MakeDirs(const std::string& dir) {
    std::string cur;
    std::stringstream ss(dir);
    std::string part;
    if (!dir.empty() && dir[0] == '/') cur = "/";
    while (std::getline(ss, part, '/')) {
        if (part.empty()) continue;
        cur += part + "/";
        ::mkdir(cur.c_str(), 0755);  // a failure shows when the first save fails, and is told then
    }
}

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LineList(const std::vector<int>& lines) {
    std::string s = lines.size() == 1 ? "line " : "lines ";
    for (size_t i = 0; i < lines.size() && i < 5; ++i) s += (i ? ", " : "") + std::to_string(lines[i]);
    if (lines.size() > 5) s += " and " + std::to_string(lines.size() - 5) + " more";
    return s;
}

// A temporary file beside `path` of this save's own: a name no other save uses (the process and
// a random number nobody can guess ahead), created exclusively and never through a link, so that
// two copies of the game saving at once never write into one file and a link planted at the name
// is refused, not followed.
int OpenTemporary(const std::string& path, std::string& tmp) {
    static std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".tmp.%ld.%08x", static_cast<long>(::getpid()), random());
        tmp = path + name;
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes the whole text to a temporary file beside `path`, syncs it, renames it over `path` and
// syncs the folder, so that after a crash the file is either the old one or the new one.
bool WriteAtomically(const std::string& path, const std::string& text, std::string* why) {
    std::string tmp;
    int fd = OpenTemporary(path, tmp);
    if (fd < 0 && errno == ENOENT) {
        // The folder is gone (or could not be made at start): made again, so that a retry after
        // the player mended the cause succeeds.
        MakeDirs(FolderOf(path));
        fd = OpenTemporary(path, tmp);
    }
    if (fd < 0) {
        *why = "cannot write " + tmp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            *why = "cannot write " + tmp + ": " + std::strerror(n < 0 ? errno : ENOSPC);
        } else {
            done += static_cast<size_t>(n);
        }
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        *why = "cannot sync " + tmp + ": " + std::strerror(errno);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        *why = "cannot close " + tmp + ": " + std::strerror(errno);
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        *why = "cannot replace " + path + ": " + std::strerror(errno);
    }
    if (!ok) {
        ::unlink(tmp.c_str());  // only ever the temporary file this call created
        return false;
    }
    // The rename is durable only once the folder is synced. The file is in place either way, and
    // some file systems cannot sync a folder, so a failure here is not a failed save.
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Moves the file to the first free name of path.corrupt, path.corrupt.2, ... path.corrupt.99,
// never replacing an earlier copy. False when no name was free or the move failed.
bool MoveAside(const std::string& path, std::string& aside, std::string* why) {
    for (int n = 1; n <= 99; ++n) {
        const std::string name = path + ".corrupt" + (n == 1 ? "" : "." + std::to_string(n));
        // A hard link never replaces what is there; file systems without links take a rename
        // after a look.
        if (::link(path.c_str(), name.c_str()) == 0) {
            ::unlink(path.c_str());
            aside = name;
            return true;
        }
        if (errno == EEXIST) continue;
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0) continue;
        if (std::rename(path.c_str(), name.c_str()) == 0) {
            aside = name;
            return true;
        }
        *why = std::strerror(errno);
        return false;
    }
    *why = "every name up to " + path + ".corrupt.99 is taken";
    return false;
}

}  // namespace

std::string DataDir(const std::string& program) {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
        base = x;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.local/share";
    } else {
        base = ".";
    }
    const std::string dir = base + "/" + program;
    MakeDirs(dir);
    return dir;
}

FilePrefs::FilePrefs(std::string path, std::string program) : path_(std::move(path)), program_(std::move(program)) {
    Load();
}

FilePrefs::Parsed FilePrefs::Parse(std::string_view text) {
    Parsed p;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;
        const auto eq = line.find('=');
        int v = 0;
        if (eq == std::string_view::npos) {
            p.badLines.push_back(lineNo);
            continue;
        }
        const std::string_view key = Trim(line.substr(0, eq));
        if (!ValidPrefKey(key) || !ParsePrefValue(Trim(line.substr(eq + 1)), v)) {
            p.badLines.push_back(lineNo);
            continue;
        }
        p.values[std::string(key)] = v;
    }
    return p;
}

std::string FilePrefs::Serialize(const std::map<std::string, int>& values, const std::string& header) {
    std::string s = header + "\n";
    for (const auto& [k, v] : values)
        if (ValidPrefKey(k))
            s += k + "=" + std::to_string(v) + "\n";  // a key that could not be read back stays in memory
    return s;
}

void FilePrefs::LeaveUntouched(const std::string& why) {
    loaded_ = Loaded::Untouched;
    std::cerr << program_ << ": the saved preferences in " << path_ << " " << why
              << "; the file is left as it is, the game plays from memory and saves nothing this time\n";
    notices_.Add(kUnreadableNotice);
}

// Whether the text begins with the program's own first line (after a byte-order mark, with CRLF or
// trailing blanks allowed): every save this game writes does, so a file without it is not a whole
// save of ours (an empty file, a file cut short, another program's file).
bool FilePrefs::HasHeader(std::string_view text, const std::string& program) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string_view first = text.substr(0, text.find('\n'));
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    return Trim(first) == Header(program);
}

void FilePrefs::Load() {
    const FileRead f = ReadFile(path_, kMaxFileBytes);
    using Status = FileRead::Status;
    if (f.status == Status::Missing) return;  // first run
    if (f.status == Status::Unreadable || f.status == Status::NotRegular)
        return LeaveUntouched("cannot be read: " + Describe(f));
    Parsed p = Parse(f.bytes);
    values_ = std::move(p.values);
    const bool headed = HasHeader(f.bytes, program_);
    if (f.status == Status::Ok && p.badLines.empty() && headed) {
        loaded_ = Loaded::Whole;
        return;
    }
    std::string damage;
    if (f.bytes.empty()) {
        damage = "are an empty file";
    } else if (f.status == Status::TooLarge) {
        damage = "are " + Describe(f) + " (only the start was read)";
    } else {
        if (!headed) damage = "do not begin with \"" + Header(program_) + "\"";
        if (!p.badLines.empty())
            damage += (headed ? "had damaged " : " and had damaged ") + LineList(p.badLines) + ", left out";
    }
    std::string why;
    if (!MoveAside(path_, aside_, &why)) {
        // The values are read, but the damaged file is the only copy of what they were: it stays
        // where it is, and nothing is written over it until the player makes room for a copy.
        loaded_ = Loaded::NotKeptAside;
        std::cerr << program_ << ": the saved preferences in " << path_ << " " << damage
                  << "; the rest is loaded, but the damaged file could not be kept aside (" << why
                  << "), so it is left as it is and the game saves nothing this time; remove old copies from "
                  << FolderOf(path_) << " to make room\n";
        notices_.Add(kNotKeptAsideNotice);
        return;
    }
    loaded_ = Loaded::MovedAside;
    std::cerr << program_ << ": the saved preferences in " << path_ << " " << damage
              << "; the damaged file was moved to " << aside_ << " and the rest is kept\n";
    notices_.Add(kDamagedNotice);
    Save();  // the good values at once, so that they do not hang on the next change
}

int FilePrefs::GetInt(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

// Every change is written at once, so a closed window or a crash never loses progress.
void FilePrefs::SetInt(const std::string& key, int value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    Save();
}

void FilePrefs::Save() {
    if (loaded_ == Loaded::Untouched || loaded_ == Loaded::NotKeptAside) return;
    std::string why;
    if (WriteAtomically(path_, Serialize(values_, Header(program_)), &why)) {
        if (saveFailing_) std::cerr << program_ << ": the preferences are saved to " << path_ << " again\n";
        saveFailing_ = false;
        return;
    }
    if (saveFailing_) return;  // said once until a save works again
    saveFailing_ = true;
    std::cerr << program_ << ": could not save the preferences: " << why
              << "; the game plays on with them in memory and tries again at the next change\n";
    notices_.Add(kSaveFailedNotice);
}

}  // namespace engine::backend
