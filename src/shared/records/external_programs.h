// The archivers and the other external programs of the setup record. Programs are stored as the operator typed them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "shared/fields.h"

namespace gorvan {

struct ArcRecord {
  ShortString<60> PackProgram;  // also adds comments; empty: the archiver is not defined
  ShortString<60> UnpackProgram;
  ShortString<20> AddSwitches;
  ShortString<20> ExtractSwitches;
  ShortString<20> CommentSwitches;        // "@1" is the archive, "@2" the comment file; empty: no banners
  Le<std::uint16_t> SignatureOffset;      // above 2048 it counts as 0
  ShortString<18> BundleExtractSwitches;  // when set, used for mail bundles and TIC archives
  ShortString<3> Extension;
  ShortString<29> Signature;  // pairs of hex digits, a blank between them; a pair of blanks matches any byte
};
static_assert(sizeof(ArcRecord) == 240);

struct ProgramRec {
  ShortString<60> Program;  // empty: none
  ShortString<128> Params;
};
static_assert(sizeof(ProgramRec) == 190);

struct ExternalProgramRec {
  static constexpr std::size_t kArchiverCount = 10;

  std::array<ArcRecord, kArchiverCount> Archivers;  // records and screens number them from 1
  ProgramRec UnknownUnpacker;                       // "@1" is the archive, "@2" the files to extract
  ProgramRec VirusScanner;                          // "@1" is the directory
  ProgramRec NonArchiveProgram;                     // "@1" is the file, "@2" the working directory
  ShortString<60> EditorProgram;
  Bytes<105> AuxBytes3031{};
};
static_assert(sizeof(ExternalProgramRec) == 3136);

}  // namespace gorvan
