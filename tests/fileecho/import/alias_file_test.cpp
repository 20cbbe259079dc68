/*
 * Runs the two alias updates on small alias files and compares the outcome byte for byte. Each
 * case goes through Updated, which stores the mailer type, writes the file, calls one update
 * function and reads the file back. The mailer type decides the format: plain lines, lines whose
 * aliases begin with "@", or fixed binary records. UpdateAliasByName takes an alias as its key,
 * UpdateAliasByMask a file mask.
 */
#include "fileecho/import/alias_file.h"

#include "fileecho/tic_station.h"
#include "support/faults.h"

namespace gorvan::test {
namespace {

class AliasFile : public InboundTest {
 protected:
  AliasFile() { setup.AliasFile = dir / "alias"; }

  // The alias file is written anew on every call, so cases in one test do not build on each other.
  // The mailer type has to be stored before the update runs, because it selects the format.
  std::string Updated(MailerModeType mailer, std::string_view before, decltype(&UpdateAliasByName) update,
                      std::string_view key, std::string_view file = "/f/NEW.ZIP") {
    Open().Setup().MailerMode = mailer;
    dir.Write("alias", before);
    update(Open(), log, Path::Exact(std::string(file)), key);
    return dir.Read("alias");
  }
};

constexpr MailerModeType kPlain = MailerModeType::FrontDoorMode;

TEST_F(AliasFile, ByNameChangesOrAddsTheLine) {
  // Both lines for the alias change, whatever their case, and two files on a line become one while
  // password and comment stay. A new alias goes before the bare "*" line, line ends stay CR LF
  // where they were, and a missing last line end is added.
  const std::pair<const char*, const char*> cases[] = {
      {"; note\n\nA       /x/A\nnews  /x/B /x/C /secret  ; why\nNEWS /x/D\n",
       "; note\n\nA       /x/A\nnews    /f/NEW.ZIP /secret  ; why\nNEWS    /f/NEW.ZIP\n"},
      {"A /x/A\r\n", "A /x/A\r\nNEWS /f/NEW.ZIP\r\n"},
      {"*.ZIP   /x/*.ZIP\n* /x/ALL\n", "*.ZIP   /x/*.ZIP\nNEWS    /f/NEW.ZIP\n* /x/ALL\n"},
      {"* /x/ALL", "NEWS  /f/NEW.ZIP\n* /x/ALL\n"},
      {"NEWS /ROOTFILE\n", "NEWS /f/NEW.ZIP\n"},
  };
  for (const auto& [before, after] : cases) EXPECT_EQ(Updated(kPlain, before, UpdateAliasByName, "NEWS"), after);
  EXPECT_EQ(Updated(MailerModeType::BinkleyMode, "@A     /x/A\n", UpdateAliasByName, "NEWS"),
            "@A     /x/A\n@NEWS  /f/NEW.ZIP\n");
  // The line of another alias stays byte for byte, also with what no editor would write.
  const std::string other("A /x/A\0\0 /pw\n", 13);
  // The length 13 keeps the two NUL bytes in the string; without it the text would end at the
  // first one.
  EXPECT_EQ(Updated(kPlain, other + "NEWS /x/D\n", UpdateAliasByName, "NEWS"), other + "NEWS /f/NEW.ZIP\n");
}

TEST_F(AliasFile, ByMaskReplacesTheMatchingFilesOfTheDirectory) {
  // Directory and mask are compared without regard to case, so /F/older_1.zip goes, while /g/O.ZIP
  // is in another directory and B.TXT does not fit the mask. Padding holds the column: 14
  // characters and 3 spaces become 10 and 7.
  EXPECT_EQ(Updated(kPlain, "A   /F/older_1.zip   /g/O.ZIP /f/B.TXT /f/O.ZIP /pw ; c\n", UpdateAliasByMask, "O*.ZIP"),
            "A   /f/NEW.ZIP       /g/O.ZIP /f/B.TXT /f/NEW.ZIP /pw ; c\n");
}

TEST_F(AliasFile, StaysAsItIsForWhatWouldOfferOtherFilesAndWhenAWriteFails) {
  // A wildcard, a space or a semicolon in the alias would change what the line means, so nothing
  // is written. The file name with a space below is refused likewise.
  for (const char* alias : {"*", "X /PATH", "A;B", "A?", ""}) {
    EXPECT_EQ(Updated(kPlain, "A /x/A\n", UpdateAliasByName, alias), "A /x/A\n");
  }
  EXPECT_EQ(Updated(kPlain, "A /x/A\n", UpdateAliasByName, "A", "/f/X setup.gvn"), "A /x/A\n");
  const Faults faults({.On = Call::Write, .PathHolds = "alias"});
  EXPECT_EQ(Updated(kPlain, "A /x/A\n", UpdateAliasByName, "A"), "A /x/A\n");
  EXPECT_THAT(shown, HasSubstr("Error updating alias file " + dir / "alias"));
}

TEST_F(AliasFile, OfPortalOfPowerIsChangedRecordByRecord) {
  // One record is 1 + 21 + 80 + 26 = 128 bytes. Alias and path each begin with a length byte and
  // are filled up with NULs; the "!" bytes around them must survive the update.
  const auto record = [](const std::string& alias, const std::string& path) {
    return "!" + PadRight(char(alias.size()) + alias, 21, '\0') + PadRight(char(path.size()) + path, 80, '\0') +
           std::string(26, '!');
  };
  const std::string before = record("NEWS", "/x/A") + record("ALL", "/F/OLD.ZIP") + "torn";
  // The four bytes "torn" are too short for a record and have to come through unchanged.
  EXPECT_EQ(Updated(MailerModeType::PortalOfPower, before, UpdateAliasByName, "NEWS"),
            record("NEWS", "/f/NEW.ZIP") + before.substr(128));
  EXPECT_EQ(Updated(MailerModeType::PortalOfPower, before, UpdateAliasByMask, "*.ZIP"),
            before.substr(0, 128) + record("ALL", "/f/NEW.ZIP") + "torn");
}

}  // namespace
}  // namespace gorvan::test
