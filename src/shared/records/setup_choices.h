// The one-byte choices of the setup record. A stored byte may hold a value that has no name here.
#pragma once

#include <cstdint>

namespace gorvan {

// The mailer whose outbound, queues and alias file are written.
enum class MailerModeType : std::uint8_t {
  FrontDoorMode,
  BinkleyMode,
  DBridgeMode,
  PortalOfPower,
  McMailMode,
  TMailMode,
  MainDoorMode,
  FrontDoorSTQ,
};

// The characters that end a line when a TIC's long description is joined. Other values count as LineFeed.
enum class LineBreakType : std::uint8_t {
  LineFeed,
  ControlsButCR,  // and every character from 128 up
  LineFeedAndCR,
  AllControls,  // and every character from 128 up
};

// The uploader named in file lists.
enum class UploaderNameType : std::uint8_t { Program, SysOp, EchoTag };

// Where a description is marked "(AREA:tag)".
enum class AreaTagStyleType : std::uint8_t { None, InFront, AtEnd, LineInFront, LineAtEnd };

// What the key of the duplicate-file database is made of; a stem is a name without its extension. Other values count
// as Name.
enum class DupeKeyType : std::uint8_t {
  Name,
  NameTag,
  Crc,
  CrcTag,
  CrcName,
  CrcNameTag,
  Stem,
  StemTag,
  CrcStem,
  CrcStemTag,
};

// What bytes 176 to 183 of a *.MSG header hold. With other values they stay zero.
enum class MsgHeaderStyleType : std::uint8_t { ZonesAndPoints, DateStamps };

}  // namespace gorvan
