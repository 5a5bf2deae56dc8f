#pragma once
// Writing a whole file that the player named (an export, a recording, a screenshot, a
// baked mesh) without harming what stands at that path:
//   - a regular file, or nothing yet, is replaced whole: the bytes go to NAME.PID.part
//     in the same folder, are synced, and the part file is renamed over NAME, so a
//     reader sees the old file or the new one, never half of one;
//   - a symbolic link is followed (up to 40 links) and its final target written the
//     same way; the link itself stays;
//   - a pipe or a character device (/dev/null, a terminal), also through links as
//     /dev/stdout is, is written in place and stays what it is;
//   - a folder, a block device (a disk) or a socket is refused.
// Errors are plain sentences without the file name; callers put the name in front.

#include <filesystem>
#include <string>
#include <string_view>

namespace furrow {

// Writes `bytes` to `file` as above. False with `error` set (the system's reason for a
// failed open, write, sync, close or rename); a failed replacement leaves no part file.
bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// Whether writeWholeFile could write `file` now: its folder takes a new file, or the
// pipe or device is writable. False with `error` set, and nothing left behind.
bool canWriteWholeFile(const std::filesystem::path& file, std::string& error);

}  // namespace furrow
