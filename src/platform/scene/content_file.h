#pragma once
// Reading files from the content folder. Every scene, include, asset and the scene
// list comes through here, so a hostile folder can neither hang the game (a device,
// a pipe, a file of gigabytes) nor crash it (JSON nested deep enough to exhaust the
// stack, a number too large for a double):
//   - only regular files inside the content folder are read: absolute paths, "../"
//     and symbolic links that leave it are refused;
//   - a file holds at most kMaxContentFileBytes;
//   - objects nest at most kMaxObjectNesting levels (children of children, counted
//     through includes and templates too), and a value (a field, or any key that is
//     not part of the object structure) nests at most kMaxValueNesting levels;
//   - a scene expands to at most kMaxSceneValues, so includes read many times and
//     templates used inside templates cannot multiply a small file without end.
// Errors are plain sentences without the file name; callers put the file in front.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/scene/fields.h"

namespace furrow {

constexpr std::uintmax_t kMaxContentFileBytes = 16u << 20;
constexpr int kMaxObjectNesting = 256;
constexpr int kMaxValueNesting = 128;
// A scene with everything its includes and templates bring in holds at most this many
// JSON values (each object, field and number is one).
constexpr std::size_t kMaxSceneValues = 2'000'000;

// Reads `file`, anywhere, into `text`. False with `error` set when it is missing, a
// folder, a device or pipe, larger than `maxBytes` or unreadable.
bool readRegularFile(const std::filesystem::path& file, std::string& text, std::string& error,
                     std::uintmax_t maxBytes = kMaxContentFileBytes);

// Reads `relative` (relative to `contentDir`) into `text`. False with `error` set
// when the path leaves the folder, is not a regular file, is too large or unreadable.
bool readContentFile(const std::filesystem::path& contentDir, const std::filesystem::path& relative,
                     std::string& text, std::string& error);

// What a JSON file is, for the nesting limits: a scene (objects, templates,
// components and fields), a data asset (fields), or plain data.
enum class JsonKind { Scene, Asset, Plain };

// The line of the first bracket nested past the limits for `kind`, with `error` set;
// 0 when the text is within them. Runs in one pass without recursion, so it is safe
// on any input; text that is not JSON is left to the parser.
int findNestingFault(const std::string& text, JsonKind kind, std::string& error);

// Parses `text` (comments allowed) after checking its nesting. False with `error`
// set ("not valid JSON (...)", "a value nested ... at line N") on any failure.
bool parseContentJson(const std::string& text, JsonKind kind, Json& out, std::string& error);

}  // namespace furrow
