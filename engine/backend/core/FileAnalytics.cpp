// The analytics file.
#include "engine/backend/core/FileAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <utility>
#include <vector>

#include "engine/Json.h"

namespace engine::backend {

// {"event":NAME,"args":{KEY:VALUE,...}}, the arguments in the order given (a key given twice
// keeps its first place and its last value). Written out here rather than through an ordered
// JSON object, whose code the web build would carry beside the plain one for this line alone.
std::string FileAnalytics::ToJsonLine(const AnalyticsEvent& e) {
    const auto quoted = [](const std::string& s) { return engine::Json(s).Dump(); };
    std::vector<std::pair<std::string, std::string>> args;
    for (const auto& arg : e.args) {
        auto same = std::find_if(args.begin(), args.end(), [&](const auto& a) { return a.first == arg.first; });
        if (same != args.end())
            same->second = arg.second;
        else
            args.push_back(arg);
    }
    std::string line = "{\"event\":" + quoted(e.name) + ",\"args\":{";
    for (size_t i = 0; i < args.size(); ++i)
        line += (i ? "," : "") + quoted(args[i].first) + ":" + quoted(args[i].second);
    return line + "}}\n";
}

void FileAnalytics::Send(const AnalyticsEvent& e) {
    std::string line = ToJsonLine(e);
    // Never through a link: a link planted at the name would have the game append to, or rotate
    // away, a file of the link's choosing.
    const auto open = [&] {
        return ::open(path_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    };
    int fd = open();
    std::string why = fd >= 0 ? "" : errno == ELOOP ? "it is a link, which is not followed" : std::strerror(errno);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
        why = "not a regular file";
    }
    if (fd >= 0 && st.st_size > 0 && static_cast<size_t>(st.st_size) + line.size() > maxBytes_) {
        ::close(fd);
        // A file that cannot be rotated takes no more events: it stays bounded.
        fd = std::rename(path_.c_str(), OldPath().c_str()) == 0 ? open() : -1;
        if (fd < 0) why = std::string("cannot rotate it: ") + std::strerror(errno);
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            // Something other than a file took the name between the rename and the open.
            ::close(fd);
            fd = -1;
            why = "cannot rotate it: not a regular file";
        }
        st.st_size = 0;
    }
    if (fd < 0) {
        if (!told_) std::cerr << program_ << ": cannot write the analytics to " << path_ << ": " << why << "\n";
        told_ = true;
        return;
    }
    // A line torn by an earlier failure is closed first, so that it cannot swallow this one.
    char last = '\n';
    if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') {
        std::string closed(1, '\n');
        closed += line;
        line.swap(closed);
    }
    const ssize_t n = ::write(fd, line.data(), line.size());
    if (n != static_cast<ssize_t>(line.size())) {
        // Whatever part of the line reached the file is taken back; should that fail too, the
        // check above closes the torn line before the next one.
        const bool takenBack = n <= 0 || ::ftruncate(fd, st.st_size) == 0;
        if (!told_)
            std::cerr << program_ << ": an analytics event could not be written to " << path_
                      << (takenBack ? "" : " (a part of it is left in the file)") << "\n";
        told_ = true;
    }
    ::close(fd);
}

}  // namespace engine::backend
