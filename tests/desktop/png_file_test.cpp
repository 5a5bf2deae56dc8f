// The screenshot's PNG file: a write that the disk refuses is a failure, never a success.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../unit/support/temp_folder.h"
#include "app/desktop/offscreen.h"

namespace furrow::desktop {
namespace {

namespace fs = std::filesystem;

// An 8x8 picture at 4 bytes a pixel: 256 bytes, all 200.
const std::vector<std::uint8_t> kPixels(8 * 8 * 4, 200);

// On Linux /dev/full opens normally but refuses writes. A picture this small may sit in a buffer
// until it is flushed or closed, so the failure can surface that late.
TEST(PngFileTest, AFullDeviceIsReportedAsAFailure) {
    std::string error;
    EXPECT_FALSE(writePng("/dev/full", 8, 8, kPixels, error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
}

TEST(PngFileTest, AFileIsWrittenWholeAsPng) {
    const testing::TempFolder folder("furrow-png-");
    const fs::path file = folder / "frame.png";
    std::ofstream(file) << "an older file, longer than nothing";
    std::string error;
    ASSERT_TRUE(writePng(file, 8, 8, kPixels, error)) << error;
    std::ifstream in(file, std::ios::binary);
    // Starts as zeros, which the signature does not contain, so a file shorter than 8 bytes cannot
    // match.
    std::string head(8, '\0');
    in.read(head.data(), 8);
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
}

}  // namespace
}  // namespace furrow::desktop
