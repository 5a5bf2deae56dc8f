// One data asset file, checked as the content check checks it and then looked up by
// name as the game loads assets.

#include <cstddef>
#include <cstdint>

#include "fuzz_content.h"
#include "platform/engine/engine.h"
#include "platform/scene/assets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    furrow::fuzz::writeInput("assets/fuzz.json", data, size);
    furrow::EngineConfig config;
    config.contentDir = furrow::fuzz::contentDir();
    config.dataDir = furrow::fuzz::contentDir() / "data";
    config.echoLog = false;
    furrow::Engine engine(config);
    (void)engine.assets().check(furrow::fuzz::contentDir() / "assets/fuzz.json");
    (void)engine.assets().loadAny("Fuzz");
    return 0;
}
