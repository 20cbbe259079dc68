/*
 * Recognises files that were handled before by a 32-bit key made from fields of their TIC. A
 * caller takes the key with KeyOf, asks IsFileDupe, and stores it with RecordFileDupe; keys given
 * to Expect live in memory only and are not written by this class.
 */
#include "fileecho/tic/file_dupes.h"

#include "config/config.h"
#include "fileecho/tic/tic_record.h"
#include "shared/crc32.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {

// Parts are combined by unsigned addition, which wraps at 32 bits. Keys already stored were made
// by these sums, so a changed formula would no longer find them.
std::uint32_t FileDupeKey(DupeKeyType kind, const TICrec& tic) {
  const std::string upperName = UpperStr(tic.File);
  const std::uint32_t name = StrCrc32(upperName);
  // Without the extension, GAME.ZIP and GAME.RAR share a stem and so count as the same file for
  // the Stem kinds.
  const std::uint32_t stem = StrCrc32(CutAtChar(upperName, '.'));
  const std::uint32_t tag = StrCrc32(tic.Area);
  const std::uint32_t crc = HexToLong(tic.Crc);
  switch (kind) {
    case DupeKeyType::Name:
      // Leaves the switch for the return at the end, which also serves a value outside the
      // enumeration.
      break;
    case DupeKeyType::NameTag:
      return name + tag;
    case DupeKeyType::Crc:
      return crc;
    case DupeKeyType::CrcTag:
      return crc + tag;
    case DupeKeyType::CrcName:
      return crc + name;
    case DupeKeyType::CrcNameTag:
      return crc + name + tag;
    case DupeKeyType::Stem:
      return stem;
    case DupeKeyType::StemTag:
      return stem + tag;
    case DupeKeyType::CrcStem:
      return crc + stem;
    case DupeKeyType::CrcStemTag:
      return crc + stem + tag;
  }
  return name;
}

// Uses both references, so the Config and the Log must outlive this object.
FileDupes::~FileDupes() {
  if (const IoResult closed = keys_.Close(); !closed) {
    log_.WriteLog(0, LogSet::Main, '?', Concat("Msg  Unable to close ", Name(), ": ", MoveErrorText(closed)));
  }
}

std::uint32_t FileDupes::KeyOf(const TICrec& tic) const { return FileDupeKey(config_.Setup().DupeKeyKind, tic); }

void FileDupes::RecordFileDupe(std::uint32_t key) {
  // If the database cannot be opened, the key is dropped and the run goes on.
  if (Open()) keys_.Insert(key);
}

// A failed open is not remembered: the next call tries again, and logs again if it fails.
bool FileDupes::Open() {
  constexpr int kLogLevel = 4;
  if (keys_.IsOpen()) return true;
  const std::string name = Name();
  const IoResult opened = keys_.Open(name);
  if (!opened)
    log_.WriteLog(kLogLevel, LogSet::Main, '?', Concat("Msg  Error opening '", name, "': ", MoveErrorText(opened)));
  return static_cast<bool>(opened);
}

std::string FileDupes::Name() const { return config_.SystemDir() + "FILEDUPE.GVN"; }

}  // namespace gorvan
