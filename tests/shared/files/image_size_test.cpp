/*
 * Checks that a picture's width, height and number of colours are put in front of its description,
 * using GIF and JPEG data built byte by byte. A description that already holds one of the figures,
 * or a file that cannot be measured, must give the description back unchanged.
 */
#include "shared/files/image_size.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace gorvan {
namespace {

using namespace std::string_literals;

TEST(ImageSize, Gif) {
  const test::TempDir dir;
  // Little-endian, 0x0280 is 640 and 0x01E0 is 480. The low three bits of 0xF7 are 7, which gives
  // 2^(7+1) = 256 colours.
  const std::string screen = "\x80\x02\xE0\x01\xF7";
  const Path picture = dir.Write("a.gif", "GIF87a" + screen);
  EXPECT_EQ(AddGifDimensions(picture, "Sunset"), "(640x480x256) Sunset");
  for (std::string_view known : {"640 wide", "1480", "256 colours"}) EXPECT_EQ(AddGifDimensions(picture, known), known);

  EXPECT_EQ(AddGifDimensions(dir.Write("b.gif", "GIF87a\x01\0\x03\0\x80"s), ""), "(1x3x2) ");
  EXPECT_EQ(AddGifDimensions(dir.Write("c.gif", "GIF89a" + screen), "Sunset"), "Sunset");
  EXPECT_EQ(AddGifDimensions(dir.Write("d.gif", "GIF87a" + screen.substr(1)), "Sunset"), "Sunset");
  EXPECT_EQ(AddGifDimensions(dir / "missing.gif", "Sunset"), "Sunset");
}

TEST(ImageSize, Jpeg) {
  const test::TempDir dir;
  const std::string start = "\xFF\xD8\xFF\xE0\0\x16JFIF\0\x01\x01\0\0\x01\0\x01\x02\x01rgbRGB"s;
  // The length 0x0102 = 258 counts its own two bytes and the 256 that follow. Those are all 0xC0,
  // the frame marker's code, so a reader that searches instead of skipping by length goes astray.
  const std::string table = "\xFF\xDB\x01\x02" + std::string(256, '\xC0');
  const std::string frame = "\xFF\xC0\0\x11\x08\x03\0\x04\0\x03"s;
  const Path picture = dir.Write("a.jpg", start + table + frame);
  EXPECT_EQ(AddJpegDimensions(picture, "Holiday photo"), "(1024x768x256) Holiday photo");
  EXPECT_EQ(AddJpegDimensions(picture, "Sunset 1024"), "Sunset 1024");

  // The cut frame ends right after the width, just before its component count. The last case makes
  // sure that a long run of zeros is given up on.
  for (const std::string& damaged : {""s, start, start + table, start + frame.substr(0, 9),
                                     start + std::string(8, '\0'), std::string(1 << 20, '\0')}) {
    EXPECT_EQ(AddJpegDimensions(dir.Write("b.jpg", damaged), "Sunset"), "Sunset");
  }
}

}  // namespace
}  // namespace gorvan
