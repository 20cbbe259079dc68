/*
 * Checks what becomes of setup files of older versions: bytes are put at fixed offsets into a
 * SetupImage, go through Upgraded, and come back as a record to compare. Two tests put single
 * values into files of versions 6 and 7 and look for them in the new fields. Another compares the
 * results of neighbouring versions byte by byte, and the last follows a choice that depends on the
 * mailer. Each test builds its own images, so none relies on another.
 */
#include <functional>

#include <gmock/gmock.h>

#include "config/gvn_setup.h"
#include "setup_image.h"
#include "shared/text/concat.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

using test::SetupImage;

// Goes through a real file, as Load takes a path. The check is an EXPECT because an ASSERT cannot
// stand in a function that returns a value.
GORVANcfg Upgraded(const SetupImage& image) {
  test::TempDir dir;
  TSetupFile file;
  EXPECT_EQ(file.Load(dir.Write("setup.gvn", image.Bytes)), TSetupLoadResult::slOK);
  file.Upgrade();
  return file.Setup;
}

std::string Shown(const ArcRecord& a) {
  return Concat(a.PackProgram.View(), "|", a.UnpackProgram.View(), "|", a.AddSwitches.View(), "|",
                a.ExtractSwitches.View(), "|", a.CommentSwitches.View(), "|", a.SignatureOffset.Value(), "|",
                a.Extension.View(), "|", a.Signature.View());
}

std::string Shown(const ProgramRec& program) { return Concat(program.Program.View(), "|", program.Params.View()); }

// An old archiver record has 89 bytes: a name of 13, switches of 21, an unpacker name of 13, and
// two more switches of 21 each, every size counting the length byte. There is no extension or
// signature in it.
void PutOldArchiver(SetupImage& image, std::size_t offset, std::string_view name) {
  image.PutText(offset, name);
  image.PutText(offset + 13, "add");
  image.PutText(offset + 34, Concat("UN", name));
  image.PutText(offset + 47, "extract");
  image.PutText(offset + 68, "comment");
}

TEST(SetupUpgrade, Version6KeepsItsAddressesAndUplinks) {
  SetupImage image(6);
  // Four 16-bit words, low byte first: 24 + 1 * 256 = 280, so this is 2:280/100.
  image.Put(9477, {2, 0, 24, 1, 100, 0, 0, 0});
  image.Put(9477 + 20 * 8, {21, 0, 1, 0, 5, 0, 0, 0});
  // These bytes at 17104 + 168 = 17272 must not turn into an address: Aka(21) has to come out
  // empty.
  image.Put(17104 + 21 * 8, {9, 9});
  image.Put(12714, {2, 0, 24, 1, 1, 0, 0, 0});
  // The fourth record of 82 bytes, past its 8-byte address. Uplink() counts from 1, so this is
  // Uplink(4), while Aka() counts from 0.
  image.PutText(12714 + 3 * 82 + 8, "FOURTH");
  image.Put(14629, {1});
  const GORVANcfg setup = Upgraded(image);

  EXPECT_EQ(AddressToStr(setup.Aka(0)), "2:280/100");
  EXPECT_EQ(AddressToStr(setup.Aka(20)), "21:1/5");
  EXPECT_EQ(setup.Aka(21), netaddress{});
  // The addresses have left their old place, so its bytes from 9477 to 9641 must be zero.
  EXPECT_EQ(BytesOf(setup).substr(9477, 165), std::string(165, '\0'));
  EXPECT_EQ(AddressToStr(setup.Uplink(1)->Address), "2:280/1");
  EXPECT_EQ(setup.Uplink(4)->RobotName.View(), "FOURTH");
  EXPECT_TRUE(setup.StripAnsi && setup.ReportMissingAttach);
  EXPECT_EQ(setup.MaxConnected, 255);
}

TEST(SetupUpgrade, Versions6And7KeepTheirPrograms) {
  for (const auto& [version, archivers] : {std::pair{6, 11824}, std::pair{7, 12434}}) {
    SetupImage image(version);
    // Lies in the ninth of the new 240-byte records, at 1524 + 1920 = 3444. Archiver(9) has to
    // come out empty, so the upgrade must not leave old bytes there.
    image.PutText(1524 + 8 * 240, "stale");
    PutOldArchiver(image, archivers + 4 * 89, "MYZIP");
    // The later archivers lie in three tables side by side: records of 89 bytes, signatures of 30
    // and extensions of 4. The fourth entry of each belongs together and comes out as
    // Archiver(10).
    PutOldArchiver(image, 16218 + 3 * 89, "ACE");
    image.PutText(16574 + 3 * 30, "2A 2A");
    image.PutText(16694 + 3 * 4, "ACE");
    const std::pair<int, std::string_view> texts[] = {{16960, "ANY"}, {16973, "@1 @2"}, {15233, "SCAN"},
                                                      {15246, "@1"},  {15585, "CHECK"}, {15702, "/x @1"},
                                                      {15897, "EDIT"}};
    for (const auto& [offset, text] : texts) image.PutText(offset, text);
    const GORVANcfg setup = Upgraded(image);

    // The image holds nothing for this archiver, so its values come from the upgrade itself, as do
    // the extension and signature of MYZIP below.
    EXPECT_EQ(Shown(*setup.Archiver(2)), "ARJ|ARJ|a|e -c -y|c @1 -z@2|0|ARJ|60 EA");
    EXPECT_EQ(Shown(*setup.Archiver(5)), "MYZIP|UNMYZIP|add|extract|comment|0|ZIP|50 4B 03 04");
    EXPECT_EQ(Shown(*setup.Archiver(8)), "JAR16|JAR16|a|x||0|J|1A 4A 61 72 1B 00");
    EXPECT_EQ(Shown(*setup.Archiver(9)), "|||||0||");
    EXPECT_EQ(Shown(*setup.Archiver(10)), "ACE|UNACE|add|extract|comment|0|ACE|2A 2A");
    // The second set does not take over MYZIP, which the file put in the same place of the first
    // set.
    EXPECT_EQ(Shown(setup.ExternalPrograms2.Archivers[4]), "ZIP|UNZIP|-9jk|-ojC|-z @1 <@2|0|ZIP|50 4B 03 04");
    EXPECT_EQ(Shown(setup.ExternalPrograms.VirusScanner), "SCAN|@1");
    EXPECT_EQ(setup.ExternalPrograms.EditorProgram.View(), "EDIT");
    // The old file holds these two programs once, and both sets must receive them.
    for (const ExternalProgramRec* programs : {&setup.ExternalPrograms, &setup.ExternalPrograms2}) {
      EXPECT_EQ(Shown(programs->UnknownUnpacker), "ANY|@1 @2");
      EXPECT_EQ(Shown(programs->NonArchiveProgram), "CHECK|/x @1");
    }
  }
}

// A record of each version comes out as one of the next version does, but for what that next version changed.
TEST(SetupUpgrade, EachVersionChangesOnlyItsOwnBytes) {
  // Random bytes show up a change at nearly any offset, where zeros would hide a field that is
  // wrongly cleared. The texts and the mailer number below are set by hand because expected values
  // depend on them.
  SetupImage old = SetupImage::Random(18);
  old.PutText(245, "C:\\LOG\\GV.LOG");
  old.Put(15115, {2});
  old.PutText(15702, "short");  // the end of this old field lies over MinFreeKB
  old.PutText(15297, "C:\\DB\\QUEUE\\");

  const auto inArchivers = [](std::size_t field, std::size_t size) {
    return [=](SetupImage& image) {
      // Two blocks of ten records: for n = 12 the field is at 4660 + 2 * 240 + field.
      for (std::size_t n = 0; n < 20; ++n) image.Clear((n < 10 ? 1524 : 4660) + n % 10 * 240 + field, size);
    };
  };
  const auto path = [](std::size_t offset, std::string_view text) {
    // Clears the length byte and 60 characters first, or random bytes would stay behind a shorter
    // text.
    return [=](SetupImage& image) { image.Clear(offset, 61), image.PutText(offset, text); };
  };
  // The number is the version that the upgrade starts from. The function turns the result of the
  // following version into the one expected for this version, so an empty function, as for 10,
  // means that both results are equal.
  const std::pair<int, std::function<void(SetupImage&)>> changes[] = {
      {1, [](SetupImage& image) { image.Clear(1, 61), image.Clear(15421, 30); }},
      {2,
       [](SetupImage& image) {
         image.Clear(16088, 4), image.Put(15793, {100, 0});
       }},
      {8, inArchivers(185, 2)},
      {9,
       [](SetupImage& image) {
         image.Put(12964, {30, 3, 1, 7}), image.Put(8114, {14});
       }},
      {10, [](SetupImage&) {}},
      {11, [&](SetupImage& image) { image.Bytes.replace(17496, 9, old.Bytes, 17505, 9); }},
      {12, inArchivers(187, 19)},
      {13, path(733, "C:\\LOG\\GVNUTIL.LOG")},
      {14, [&](SetupImage& image) { path(916, "C:\\DB\\QUEUE\\")(image), image.Clear(15836, 61); }},
      {15, [&](SetupImage& image) { image.Bytes.replace(9641, 2, old.Bytes, 9475, 2); }},
      {16, [](SetupImage& image) { image.Clear(15233, 105), image.Clear(9231, 105); }},
      {17, path(306, "")},
  };
  const auto upgradedFrom = [&](int version) {
    SetupImage image = old;
    // Only the version byte differs, so the same bytes are read as a file of each version in turn.
    image.Bytes[0] = static_cast<char>(version);
    image.Bytes = BytesOf(Upgraded(image));
    return image;
  };
  for (const auto& [version, change] : changes) {
    SetupImage expected = upgradedFrom(version + 1);
    change(expected);
    EXPECT_TRUE(expected.Is(upgradedFrom(version).Bytes)) << "version " << version;
  }

  // Version 18 stays 18: apart from the three bytes from 9441 on, its record must come back
  // unchanged.
  SetupImage stamped = old;
  stamped.Put(9441, {6, 1, 8});
  EXPECT_TRUE(stamped.Is(upgradedFrom(18).Bytes));
}

TEST(SetupUpgrade, OnlyTheMailerInUseGivesItsQueueDirectory) {
  for (const auto& [mailer, queue] : {std::pair{1, "old"}, std::pair{2, "old"}, std::pair{5, "boxes"}}) {
    // The step from version 14 is the one that empties the 61 bytes at 15836, so this is the last
    // version whose file can still give "boxes".
    SetupImage image(14);
    image.Put(15115, {static_cast<std::uint8_t>(mailer)});
    image.PutText(916, "old");
    image.PutText(15836, "boxes");
    EXPECT_EQ(Upgraded(image).MailerQueuePath.View(), queue);
  }
}

}  // namespace
}  // namespace gorvan
