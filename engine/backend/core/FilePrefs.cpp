// Preferences and analytics files of the native build.
#include "engine/backend/core/FilePrefs.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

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
        ::mkdir(cur.c_str(), 0755);
    }
}

bool ParseInt(const std::string& s, int& out) {
    if (s.empty() || s.size() > 12) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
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

bool FilePrefs::Parse(const std::string& text, std::map<std::string, int>& out, const std::string& header) {
    std::map<std::string, int> values;
    std::stringstream ss(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(ss, line)) {
        ++lineNo;
        if (lineNo == 1 && !header.empty() && line == header) continue;
        if (line.empty()) continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos || eq == 0) return false;
        const std::string key = line.substr(0, eq);
        for (char c : key)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
        int v = 0;
        if (!ParseInt(line.substr(eq + 1), v)) return false;
        values[key] = v;
    }
    out = std::move(values);
    return true;
}

std::string FilePrefs::Serialize(const std::map<std::string, int>& values, const std::string& header) {
    std::string s = header.empty() ? std::string() : header + "\n";
    for (const auto& [k, v] : values) s += k + "=" + std::to_string(v) + "\n";
    return s;
}

void FilePrefs::Load() {
    std::ifstream f(path_, std::ios::binary);
    if (!f) return;  // first run
    std::stringstream buf;
    buf << f.rdbuf();
    if (Parse(buf.str(), values_, Header(program_))) return;
    values_.clear();
    const std::string aside = path_ + ".corrupt";
    std::rename(path_.c_str(), aside.c_str());
    movedAside_ = true;
    std::cerr << program_ << ": the saved preferences in " << path_ << " were damaged; moved aside to " << aside
              << " and starting afresh\n";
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
    const std::string tmp = path_ + ".tmp";
    {
        std::FILE* f = std::fopen(tmp.c_str(), "wb");
        if (!f) return;
        const std::string s = Serialize(values_, Header(program_));
        const bool ok =
            std::fwrite(s.data(), 1, s.size(), f) == s.size() && std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
        std::fclose(f);
        if (!ok) {
            std::remove(tmp.c_str());
            return;
        }
    }
    std::rename(tmp.c_str(), path_.c_str());
}

std::string FileAnalytics::ToJsonLine(const AnalyticsEvent& e) {
    nlohmann::ordered_json j;
    j["event"] = e.name;
    nlohmann::ordered_json args = nlohmann::ordered_json::object();
    for (const auto& [k, v] : e.args) args[k] = v;
    j["args"] = args;
    return j.dump() + "\n";
}

void FileAnalytics::Send(const AnalyticsEvent& e) {
    std::ofstream f(path_, std::ios::app | std::ios::binary);
    if (f) f << ToJsonLine(e);
}

}  // namespace engine::backend
