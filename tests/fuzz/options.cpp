// The command line through its parser: one argument a line. A refusal names the option
// in a message of bounded length; what is taken keeps to the ranges --help gives.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/options.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Each argument ends with a newline; the last one may end without.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    std::vector<std::string> args;
    for (std::size_t at = 0; !text.empty() && at <= text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        args.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::string error;
    std::optional<furrow::Options> o = furrow::parseOptions(args, error);
    if (!o) {
        // Each value is echoed at most 80 bytes long and a message holds at most two.
        require(!error.empty() && error.size() < 400);
        return 0;
    }
    require(std::isfinite(o->frameStep) && o->frameStep >= 0.001 && o->frameStep <= 1);
    require(!o->seconds || (std::isfinite(*o->seconds) && *o->seconds >= 0 && *o->seconds <= 86400));
    require(std::isfinite(o->at) && o->at >= 0 && o->at <= 3600);
    require(!o->frames || (*o->frames >= 1 && *o->frames <= 10'000'000));
    require(!o->toggleFullscreenAt || (*o->toggleFullscreenAt >= 0 && *o->toggleFullscreenAt <= 10'000'000));
    require(o->windowWidth >= 64 && o->windowWidth <= 16384 && o->windowHeight >= 64 &&
            o->windowHeight <= 16384);
    require(o->autoplayMode >= 0 && o->autoplayMode <= 4 && o->autoplayLevel >= 0 && o->autoplayLevel <= 999);
    require(o->appId.size() <= 255);
    // No option takes an empty value and no empty word is an option.
    for (const std::string& a : args) require(!a.empty());
    return 0;
}
