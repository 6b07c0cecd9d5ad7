// The JSON reader and writer: any bytes as a text. A text refused leaves a null value behind; a
// text read is written as one that reads back to the same value, whichever way it is written
// (compact, indented, keys in their order), and writing that again gives the same text.
#include <string>
#include <string_view>

#include "engine/Json.h"
#include "fuzzers/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::Json;
    Json j;
    if (!Json::Parse(std::string_view(reinterpret_cast<const char*>(data), size), j)) {
        if (!j.IsNull()) fuzz::Fail("a refused text left a value behind");
        return 0;
    }
    const std::string once = j.Dump();
    for (const std::string& text : {once, j.Dump(2), j.Dump(-1, true)}) {
        Json back;
        if (!Json::Parse(text, back)) fuzz::Fail("a written text does not read: " + text);
        if (!(back == j)) fuzz::Fail("a written text reads as another value: " + text);
        if (back.Dump() != once) fuzz::Fail("writing again gives another text: " + text);
    }
    return 0;
}
