// One scene file, checked as `furrow --check-content` checks a content folder: the
// scene list names it, and the folder's fixed parts (the registry asset, an include)
// sit beside it.

#include <cstddef>
#include <cstdint>

#include "app/runner/content_check.h"
#include "fuzz_content.h"
#include "platform/engine/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    furrow::fuzz::writeInput("scenes/fuzz.json", data, size);
    furrow::EngineConfig config;
    config.contentDir = furrow::fuzz::contentDir();
    config.dataDir = furrow::fuzz::contentDir() / "data";
    config.echoLog = false;
    furrow::Engine engine(config);
    (void)furrow::checkContent(engine);
    (void)furrow::startUpProblems(engine);
    return 0;
}
