// A station that posts into message bases, and the means to write their bytes by hand.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "msgbase/bases/message_bases.h"
#include "msgbase/poster.h"
#include "support/station.h"

namespace gorvan::test {

inline std::string Byte(int value) { return {static_cast<char>(value)}; }
inline std::string Word(int value) { return Byte(value) + Byte(value >> 8); }
inline std::string Long(std::int64_t value) { return Word(value & 0xFFFF) + Word(value >> 16 & 0xFFFF); }
inline std::string Zeros(std::size_t count) { return std::string(count, '\0'); }
inline std::string Field(std::string text, std::size_t width, char fill = '\0') {
  text.resize(width, fill);
  return text;
}
inline std::string Counted(const std::string& text, std::size_t capacity) {
  return Byte(static_cast<int>(text.size())) + Field(text, capacity);
}

// 2023-11-14 22:13:20, 111 days before the tests' present.
inline constexpr FileTime kEarlier = 1700000000;

// Its bases lie in msgbase/; those that have a name are called "echo".
class BaseStation : public Station {
 public:
  explicit BaseStation(MsgBaseType kind, const std::vector<std::string>& emptyFiles = {}) : kind_(kind) {
    for (const std::string& name : emptyFiles) Write(name, "");
    header.Target = BasePath();
    header.Board = 7;
    header.AreaTag = "ECHO";
  }

  std::string BaseDir() const { return dir / "msgbase/"; }
  std::string BasePath() const { return BaseDir() + "echo"; }

  Poster& GetPoster() {
    if (!poster_) RegisterMessageBases(poster_.emplace(Open(), log, counters), Open(), log);
    return *poster_;
  }

  // Under `header`; by default with nothing added to the text.
  bool Post(std::string_view subject, std::string_view body = "Text\r", std::uint8_t origin = kTextAsItIs) {
    header.Subject = subject;
    MessageText text = GetPoster().OpenMsgText();
    text.WriteMsgText(body);
    return GetPoster().PostMessage(header, text, {.Echo = true, .Base = kind_, .Tear = true, .Origin = origin});
  }

  // Each with its subject as its text.
  void PostEach(const std::vector<std::string>& subjects) {
    for (const std::string& subject : subjects) ASSERT_TRUE(Post(subject, subject)) << shown;
  }

  // A local one of now, and a private one with an earlier date.
  void PostTwo(std::string_view firstBody, std::string_view secondBody, std::string_view secondSubject = "Two") {
    header.Flavours = {FlavourType::Lcl};
    ASSERT_TRUE(Post("One", firstBody)) << shown;
    header.Flavours = {FlavourType::Pvt};
    header.DateWritten = kEarlier;
    ASSERT_TRUE(Post(secondSubject, secondBody)) << shown;
  }

  std::string Read(const std::string& name) const { return dir.Read(BaseDir() + name); }
  void Write(const std::string& name, std::string_view bytes) const { dir.Write(BaseDir() + name, bytes); }
  void Patch(const std::string& name, std::size_t offset, const std::string& bytes) const {
    Write(name, Read(name).replace(offset, bytes.size(), bytes));
  }

  // Every file of a directory of the bases, by name.
  std::map<std::string, std::string> Snapshot(const std::string& subdirectory = "") const {
    std::map<std::string, std::string> files;
    for (const std::string& name : dir.List(BaseDir() + subdirectory)) files[name] = Read(subdirectory + name);
    return files;
  }

  PacketRecord header = InitPacketRecord({2, 280, 100, 0}, {300, 5, 6, 7}, "", "All", "Ann Smith");

 private:
  MsgBaseType kind_;
  std::optional<Poster> poster_;
};

}  // namespace gorvan::test
