// The preferences file: any text through the parser; what it accepts must survive writing and
// reading back unchanged, and a game started with those preferences must start and play.
#include <map>

#include "engine/backend/core/FilePrefs.h"
#include "fuzzers/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, int> values;
    if (!engine::backend::FilePrefs::Parse(text, values)) return 0;
    std::map<std::string, int> again;
    if (!engine::backend::FilePrefs::Parse(engine::backend::FilePrefs::Serialize(values), again) || again != values)
        fuzz::Fail("accepted preferences do not read back as written");
    app::Driver::Options o;
    o.prefs = values;
    app::Driver d(o);
    if (!d.Ok()) fuzz::Fail("the shipped scene was refused: " + d.Error());
    fuzz::StepChecked(d, 120);
    return 0;
}
