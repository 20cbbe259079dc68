/*
 * Packs messages into packets, one for each target path, and keeps the packets open from one
 * message to the next. Write gets the packet from PacketFor, builds the head and text, and gives
 * the packet up if adding fails. Close finishes all open packets and leaves in lostTargets_ those
 * whose closing failed. New names are remembered in unusedNames_, which makes Open create such a
 * packet, while left_ spares it from reading through one that has not changed since it was closed.
 */
#include "msgbase/pkt/pkt_writer.h"

#include <algorithm>
#include <utility>

#include "config/config.h"
#include "msgbase/fts_date.h"
#include "msgbase/kludge_lines.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"

namespace gorvan {
namespace {

// Enough for the links of one area.
constexpr std::size_t kMostOpenPackets = 256;

// Adds whole lines, which must not run on from an unfinished one.
void AddLines(std::string& text, std::string_view lines) {
  // After "abc", the lines "X\r" give "abc\rX\r". Nothing is put before them in an empty text.
  if (!lines.empty() && !text.empty() && text.back() != '\r') text += '\r';
  text += lines;
}

std::string PackedText(const MsgPart& part) {
  const PacketRecord& hdr = part.Header;
  const bool isEchomail = !hdr.AreaTag.empty();
  std::string text;
  // Room for all but the lines below, which are short.
  text.reserve(kAreaPrefix.size() + hdr.AreaTag.size() + part.Kludges.size() + part.ContHeader.size() +
               part.Body.size() + part.ContTrailer.size() + part.TearOrigin.size() + 64);
  if (isEchomail) text += Concat(kAreaPrefix, hdr.AreaTag, '\r');

  // Our kludges follow those that the message begins with. A later part may begin with the closing ones.
  const std::string_view ownKludges = part.ContHeader.empty() ? LeadingKludgeBlock(part.Body) : "";
  text += ownKludges;
  AddLines(text, part.Kludges);
  text += part.ContHeader;
  // The kludges taken from the front of the body are already in. For a part with a ContHeader
  // there are none, and the body goes in whole.
  text += part.Body.substr(ownKludges.size());
  text += part.ContTrailer;

  if (isEchomail && !hdr.HasSeenBy) {
    // For a sender 100/5, the seen-by line and the PATH line both name 100/5.
    const std::string node = Concat(hdr.Orig.Net, '/', hdr.Orig.Node);
    AddLines(text, Concat(part.TearOrigin, kSeenByPrefix, ' ', node, '\r', kKludgeMark, "PATH: ", node, '\r'));
  }
  return text;
}

// Beside a net, node 0 is that net's host and not a word that was left out.
std::uint16_t NodeOf(std::uint16_t givenNet, std::uint16_t givenNode, const netaddress& otherwise) {
  // Given 100/0, the node is 0. Given 0/0, it comes from the other address.
  return givenNet != 0 || givenNode != 0 ? givenNode : otherwise.Node.Value();
}

PktRecord PackedHead(const MsgPart& part, std::string_view dateText) {
  const PacketRecord& hdr = part.Header;
  const PackedAddresses& given = hdr.PktHead;
  PktRecord head;
  // What is given goes before the address in the header, word by word: net 0 with node 7 takes the
  // net from there but keeps node 7.
  head.OrigNet = given.OrigNet != 0 ? given.OrigNet : hdr.Orig.Net.Value();
  head.OrigNode = NodeOf(given.OrigNet, given.OrigNode, hdr.Orig);
  head.DestNet = given.DestNet != 0 ? given.DestNet : hdr.Dest.Net.Value();
  head.DestNode = NodeOf(given.DestNet, given.DestNode, hdr.Dest);
  head.Attribute = FlavoursToAttribute(hdr.Flavours);
  head.Cost = given.Cost;
  head.DateTime = dateText;
  return head;
}

}  // namespace

bool PktWriter::Write(const MsgPart& part) {
  const PacketRecord& hdr = part.Header;
  TPktFile* packet = PacketFor(hdr);
  if (packet == nullptr) return false;

  const IoResult written = packet->WritePackedMessage(
      {PackedHead(part, DateText(part.Date)), hdr.ToName, hdr.FromName, hdr.Subject, PackedText(part)});
  if (written) return true;
  LogFailure("Unable to write .PKT file: ", hdr.Target, written);
  // Earlier messages may be in this packet, and Abandon then closes it. If that fails too, the
  // target counts as lost.
  NoteClosed(hdr.Target, packet->Abandon());
  // Only now, since `packet` points into open_. The next message for this target opens the packet
  // again and, with no note in left_, reads it through.
  open_.erase(hdr.Target);
  return false;
}

bool PktWriter::Close() {
  // Comes before the exchange because it may add to losing_, which can also hold failures from
  // when PacketFor had to close all.
  CloseAll();
  lostTargets_ = std::exchange(losing_, {});
  return lostTargets_.empty();
}

std::string PktWriter::MakeUniquePktName(std::string_view directory) {
  // The counter does not fall back when the clock stands still or is set back, so a name is not
  // given twice even if its file has not been made yet.
  nextName_ = std::max(nextName_, log_.GetClock().NowPacked());
  for (;;) {
    const std::string stem = JoinPath(directory, HexLong(static_cast<std::uint32_t>(nextName_++)));
    // Where the file system tells upper from lower case, these are two different files.
    if (!NameExists(Path::Exact(stem + ".pkt")) && !NameExists(Path::Exact(stem + ".PKT"))) {
      return *unusedNames_.insert(stem + ".pkt").first;
    }
  }
}

Result<std::string> PktWriter::ReservePktName(std::string_view directory) {
  for (;;) {
    std::string name = MakeUniquePktName(directory);
    // The file is made right here. Were the name still listed as unused, Open would try to create
    // it and find it taken.
    unusedNames_.erase(name);
    Result<File> file = File::CreateExclusive(Path::Exact(name));
    if (file) {
      if (const IoResult closed = file->Close(); !closed) return closed;
      return name;
    }
    // A name that another program took since it was tested is worth another round. Other errors
    // would likely meet the next name as well.
    if (!file.Error().IsNameTaken()) return file.Error();
  }
}

TPktFile* PktWriter::PacketFor(const PacketRecord& hdr) {
  if (const auto found = open_.find(hdr.Target); found != open_.end()) return &found->second;
  // Done before the new packet is opened, so that the one returned is not among those closed.
  if (open_.size() >= kMostOpenPackets) CloseAll();

  Result<TPktFile> packet = Open(hdr);
  if (!packet) {
    LogFailure("Unable to open .PKT file: ", hdr.Target, packet.Error());
    return nullptr;
  }
  // Only after success: from now on the packet exists, and must be added to when it is opened
  // again.
  unusedNames_.erase(hdr.Target);
  return &open_.emplace(hdr.Target, *std::move(packet)).first->second;
}

Result<TPktFile> PktWriter::Open(const PacketRecord& hdr) {
  TPktHeaderInfo info = FillHeaderInfo(hdr.Orig, hdr.Dest, hdr.PktPassword);
  if (hdr.UseCfgPoint && !hdr.AreaTag.empty()) info.Orig.Point = config_.Setup().PointNumber;
  const Path path = Path::Exact(hdr.Target);
  const FileTime now = log_.GetClock().NowPacked();
  if (unusedNames_.contains(hdr.Target)) return TPktFile::CreateNew(path, info, now);
  std::optional<std::int64_t> knownEnd;
  if (const auto left = left_.find(hdr.Target); left != left_.end()) {
    const std::optional<DirEntry> entry = FindEntry(path);
    // Another program may have changed the packet meanwhile. Unless both size and time match,
    // knownEnd stays empty and the packet is read through.
    if (entry && entry->Size == left->second.Size && entry->Time == left->second.Time) knownEnd = left->second.End;
    // Used up whether it matched or not, since the packet is about to change. CloseAll makes a new
    // note.
    left_.erase(left);
  }
  return TPktFile::CreateAppend(path, info, now, knownEnd);
}

// What each packet is like as it is left, so that it need not be read through when it is added to again.
void PktWriter::CloseAll() {
  for (auto& [path, packet] : open_) {
    const std::int64_t end = packet.End();
    const IoResult closed = packet.Close();
    NoteClosed(path, closed);
    // Looked up after the close, when the size and time are those that the packet is left with. A
    // failed close leaves no note.
    const std::optional<DirEntry> entry = closed ? FindEntry(Path::Exact(path)) : std::nullopt;
    if (entry) left_[path] = {.Size = entry->Size, .Time = entry->Time, .End = end};
  }
  open_.clear();
}

void PktWriter::NoteClosed(std::string_view path, const IoResult& result) {
  if (result) return;
  LogFailure("Unable to write .PKT file: ", path, result);
  losing_.emplace_back(path);
}

const std::string& PktWriter::DateText(FileTime date) {
  // The text is made again only for another date than the last one, so the reference returned
  // holds its value until then.
  if (textDate_ != date) {
    dateText_ = FtsDateText(date);
    textDate_ = date;
  }
  return dateText_;
}

void PktWriter::LogFailure(std::string_view text, std::string_view path, const IoResult& failure) {
  log_.WriteLog(0, LogSet::Main, '!', Concat(text, path, "; IO error ", failure.CodeText()));
}

}  // namespace gorvan
