#include "platform/core/log.h"

#include <cstdio>

namespace furrow {

std::string messageValue(std::string_view value, std::size_t whole) {
    if (value.size() <= whole) return std::string(value);
    std::size_t cut = whole * 3 / 4;
    // Back to the start of a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    return std::string(value.substr(0, cut)) + "\u2026 (" + std::to_string(value.size()) + " bytes)";
}

void Log::info(std::string_view text) {
    add(LogLevel::Info, text);
}
void Log::error(std::string_view text) {
    add(LogLevel::Error, text);
}

bool Log::contains(std::string_view fragment) const {
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::add(LogLevel level, std::string_view text) {
    // Keep the in-memory log bounded: a long headless soak must not grow without limit.
    constexpr size_t kMaxLines = 100000;
    // At 100000 lines the oldest 50000 go together, so the costly shift happens once per 50000
    // additions, not on each.
    if (lines_.size() >= kMaxLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxLines / 2);
    lines_.push_back({level, std::string(text)});
    if (echo_)
        std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[info]",
                     static_cast<int>(text.size()), text.data());
}

}  // namespace furrow
