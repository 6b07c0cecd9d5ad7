// The preferences file: any bytes as the saved file. Reading never fails the game: what the
// parser keeps must survive writing and reading back unchanged; a damaged file is kept aside
// byte for byte and the file left behind reads whole to the same values; and a game started
// with those preferences must start and play.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/backend/core/FilePrefs.h"
#include "fuzzers/FuzzGame.h"

namespace {

using engine::backend::FilePrefs;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const FilePrefs::Parsed parsed = FilePrefs::Parse(text);
    const FilePrefs::Parsed again = FilePrefs::Parse(FilePrefs::Serialize(parsed.values, FilePrefs::Header("eyelet")));
    if (!again.badLines.empty() || again.values != parsed.values)
        fuzz::Fail("kept preferences do not read back as written");

    namespace fs = std::filesystem;
    const std::string dir = fuzz::ScratchDir() + "/prefs";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = dir + "/prefs.txt";
    fuzz::WriteFile(file, data, size);
    {
        FilePrefs p(file, "eyelet");
        if (size <= FilePrefs::kMaxFileBytes && p.All() != parsed.values)
            fuzz::Fail("the file's values are not the parser's");
        if (p.HowLoaded() == FilePrefs::Loaded::MovedAside) {
            if (Read(p.AsidePath()) != text) fuzz::Fail("the damaged file was not kept as it was");
            FilePrefs back(file, "eyelet");
            if (back.HowLoaded() != FilePrefs::Loaded::Whole || back.All() != p.All())
                fuzz::Fail("the file written after a damaged one does not read whole");
        } else if (p.HowLoaded() == FilePrefs::Loaded::Whole && Read(file) != text) {
            fuzz::Fail("a whole file was changed by reading it");
        }
    }

    app::Driver::Options o;
    o.prefs = parsed.values;
    app::Driver d(o);
    if (!d.Ok()) fuzz::Fail("the shipped scene was refused: " + d.Error());
    fuzz::StepChecked(d, 120);
    return 0;
}
