// The save code: any bytes as a pasted code. Reading never crashes; what it accepts holds only
// keys a preferences file can store, reads back the same from the code written of it, and a
// refused code comes with its one line for the player and no values.
#include <string>

#include "fuzzers/FuzzGame.h"
#include "game/board/SaveCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using game::SaveCode;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SaveCode::Read read = SaveCode::Parse(text);
    if (read.refusal != SaveCode::Refusal::None) {
        if (!read.values.empty()) fuzz::Fail("a refused code handed out values");
        const std::string line = SaveCode::Message(read.refusal);
        if (line.empty() || line.find('\n') != std::string::npos) fuzz::Fail("a refusal without its one line");
        return 0;
    }
    for (const auto& [key, value] : read.values) {
        if (!SaveCode::ValidKeyName(key)) fuzz::Fail("an accepted code names a key a save cannot hold");
        if (value == 0) fuzz::Fail("an accepted code holds a 0, which is never written");
    }
    const SaveCode::Read again = SaveCode::Parse(SaveCode::Write(read.values));
    if (again.refusal != SaveCode::Refusal::None || again.values != read.values)
        fuzz::Fail("an accepted code's values do not come back from the code written of them");
    return 0;
}
