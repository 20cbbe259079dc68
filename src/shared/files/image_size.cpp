/*
 * Reads a picture's width, height and number of colours from the header bytes of its file, without
 * decoding the image. The two public functions differ only in the parser they hand to
 * AddDimensions, which opens the file, runs the parser and builds the text. A parser returns
 * nothing for a file it cannot make out, and that ends the same way as a file that would not open.
 */
#include "shared/files/image_size.h"

#include <optional>

#include "shared/files/file.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

struct ImageSize {
  int Width = 0;
  int Height = 0;
  int Colours = 0;
};

struct GifHeader {
  Chars<6> Signature;
  Le<std::uint16_t> Width;
  Le<std::uint16_t> Height;
  std::uint8_t Flags;

  // The low three bits hold a number of bits less one: flags of 0xF7 give 2 << 7, which is 256,
  // and 0 in those bits gives 2.
  int Colours() const {
    constexpr int kColourBitsLessOne = 0x07;
    return 2 << (Flags & kColourBitsLessOne);
  }
};
static_assert(sizeof(GifHeader) == 11);

// JPEG stores the high byte first, so the bytes 0x02 0x80 are 640. Single bytes also keep the
// records below free of padding.
struct BigEndianWord {
  std::uint8_t High;
  std::uint8_t Low;

  int Value() const { return High << 8 | Low; }
};

// The start-of-image marker and the JFIF segment up to its thumbnail.
struct JfifHeader {
  Bytes<18> Unused;
  std::uint8_t ThumbnailWidth;
  std::uint8_t ThumbnailHeight;
};
static_assert(sizeof(JfifHeader) == 20);

// The start of a segment. What follows its length has these meanings in a frame header only.
struct JpegSegment {
  BigEndianWord Marker;
  BigEndianWord Length;  // without the marker
  std::uint8_t Precision;
  BigEndianWord Height;
  BigEndianWord Width;
  std::uint8_t Components;
};
static_assert(sizeof(JpegSegment) == 10);

constexpr int kBaselineFrameMarker = 0xFFC0;
constexpr int kThumbnailPixelBytes = 3;
constexpr int kJpegColours = 256;
// Far more than any picture has. Without it a large file of zeros would be read two bytes at a time.
constexpr int kSegmentLimit = 10'000;

std::optional<ImageSize> GifSize(const File& file) {
  const auto header = file.ReadRecordAt<GifHeader>(0);
  if (!header || BytesOf(header->Signature) != "GIF87a") return std::nullopt;
  return ImageSize{header->Width, header->Height, header->Colours()};
}

std::optional<ImageSize> JpegSize(const File& file) {
  const auto header = file.ReadRecordAt<JfifHeader>(0);
  if (!header) return std::nullopt;
  // A 10 by 10 thumbnail takes 300 bytes, so the first segment after it starts at 320.
  std::int64_t offset = sizeof(JfifHeader) + header->ThumbnailWidth * header->ThumbnailHeight * kThumbnailPixelBytes;
  for (int count = 0; count < kSegmentLimit; ++count) {
    const auto segment = file.ReadRecordAt<JpegSegment>(offset);
    if (!segment) break;
    if (segment->Marker.Value() == kBaselineFrameMarker) {
      return ImageSize{segment->Width.Value(), segment->Height.Value(), kJpegColours};
    }
    // The length counts its own two bytes but not the marker, so a length of 16 moves on by 18.
    offset += sizeof segment->Marker + segment->Length.Value();
  }
  return std::nullopt;
}

std::string AddDimensions(const Path& path, std::string_view description,
                          std::optional<ImageSize> (*readSize)(const File&)) {
  const Result<File> file = File::Open(path, OpenMode::Read);
  // Dereferencing a failed Result throws IoError, so the parser runs only on an open file.
  const std::optional<ImageSize> size = file ? readSize(*file) : std::nullopt;
  const auto mentions = [description](int number) { return Contains(description, IntStr(number)); };
  if (!size || mentions(size->Width) || mentions(size->Height) || mentions(size->Colours)) {
    return std::string(description);
  }
  return Concat('(', size->Width, 'x', size->Height, 'x', size->Colours, ") ", description);
}

}  // namespace

std::string AddGifDimensions(const Path& path, std::string_view description) {
  return AddDimensions(path, description, GifSize);
}

std::string AddJpegDimensions(const Path& path, std::string_view description) {
  return AddDimensions(path, description, JpegSize);
}

}  // namespace gorvan
