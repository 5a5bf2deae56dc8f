// A scenario script through its parser.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/runner/script/script.h"

// The result and error are dropped, so any input may be refused; only a crash, hang or sanitizer
// report counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<furrow::ScriptLine> lines;
    std::string error;
    (void)furrow::parseScript(text, "fuzz.fws", lines, error);
    return 0;
}
