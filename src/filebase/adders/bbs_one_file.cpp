// The adders of the packages for which a new area is one more record, and nothing else.
#include "filebase/adders/record_adder.h"
#include "filebase/text/text_list.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

struct QuickBbsArea {
  ShortString<66> Name;
  ShortString<66> Directory;
  Bytes<100> Settings{};
};
static_assert(sizeof(QuickBbsArea) == 234);

struct ProBoardArea {
  NulString<80> Name;
  NulString<80> ListFile;
  NulString<80> Directory;
  Bytes<26> Settings{};
};
static_assert(sizeof(ProBoardArea) == 266);

struct SpitFireArea {
  Bytes<4> Access{};
  ShortString<40> Name;
  ShortString<60> Directory;
  ShortString<60> UploadDirectory;
  Bytes<101> Settings{};
};
static_assert(sizeof(SpitFireArea) == 268);

struct TagArea {
  ShortString<39> Name;
  ShortString<8> BaseName;
  ShortString<30> Directory;
  ShortString<30> UploadDirectory;
  Bytes<24> Settings{};
};
static_assert(sizeof(TagArea) == 135);

struct RenegadeArea {
  ShortString<40> Name;
  ShortString<12> BaseName;
  ShortString<40> Directory;
  ShortString<40> UploadDirectory;
  Bytes<106> Settings{};
};
static_assert(sizeof(RenegadeArea) == 242);

// Uploads follow the area to its new directory, unless the template sends them somewhere else.
template <typename Record>
bool PutDirectories(Record& record, std::string_view directory, bool uploadsFollow) {
  if (uploadsFollow || record.UploadDirectory == record.Directory) record.UploadDirectory = directory;
  return PutPath(record.Directory, directory);
}

class TAutoAdder_QuickBBS final : public RecordAdder<QuickBbsArea> {
 public:
  TAutoAdder_QuickBBS(Config& config, Log& log) : RecordAdder(config, log, "FILECFG.DAT") {}

 private:
  std::string FileListName() const override { return Concat(Directory(), kFilesBbs); }

  bool Fill(QuickBbsArea& record) override {
    record.Name = Area().Description.View();
    return PutPath(record.Directory, Directory());
  }
};

class TAutoAdder_ProBoard final : public RecordAdder<ProBoardArea> {
 public:
  TAutoAdder_ProBoard(Config& config, Log& log) : RecordAdder(config, log, "FILECFG.PRO") {}

 private:
  std::string FileListName() const override { return Concat(Directory(), kFilesBbs); }

  bool Fill(ProBoardArea& record) override {
    record.Name = Area().Description.View();
    return PutPath(record.ListFile, FileListName()) && PutPath(record.Directory, Directory());
  }
};

class TAutoAdder_SpitFire final : public RecordAdder<SpitFireArea> {
 public:
  TAutoAdder_SpitFire(Config& config, Log& log) : RecordAdder(config, log, "SFFAREA.DAT") {}

 private:
  std::string FileListName() const override { return Directory() + "SFFILES.BBS"; }

  bool Fill(SpitFireArea& record) override {
    record.Name = Area().Description.View();
    return PutDirectories(record, Directory(), record.UploadDirectory.empty());
  }
};

class TAutoAdder_TAG final : public RecordAdder<TagArea> {
 public:
  TAutoAdder_TAG(Config& config, Log& log) : RecordAdder(config, log, "FBOARDS.DAT") {}

 private:
  static constexpr std::string_view kBaseName = "FILES";

  std::string FileListName() const override { return Concat(Directory(), kBaseName); }

  bool Fill(TagArea& record) override {
    record.Name = Area().Description.View();
    record.BaseName = kBaseName;
    return PutDirectories(record, Directory(), record.UploadDirectory.empty());
  }
};

class TAutoAdder_Renegade final : public RecordAdder<RenegadeArea> {
 public:
  TAutoAdder_Renegade(Config& config, Log& log) : RecordAdder(config, log, "FBASES.DAT") {}

 private:
  std::string BaseName() const { return FileNameFromTag(8); }
  std::string FileListName() const override { return ConfiguredName(BaseName() + ".DIR"); }

  bool Fill(RenegadeArea& record) override {
    record.Name = Area().Description.View();
    record.BaseName = BaseName();
    return PutDirectories(record, Directory(), false);
  }
};

}  // namespace

std::unique_ptr<TBBSAutoAdder> MakeQuickBbsAdder(Config& config, Log& log) {
  return std::make_unique<TAutoAdder_QuickBBS>(config, log);
}

std::unique_ptr<TBBSAutoAdder> MakeProBoardAdder(Config& config, Log& log) {
  return std::make_unique<TAutoAdder_ProBoard>(config, log);
}

std::unique_ptr<TBBSAutoAdder> MakeSpitFireAdder(Config& config, Log& log) {
  return std::make_unique<TAutoAdder_SpitFire>(config, log);
}

std::unique_ptr<TBBSAutoAdder> MakeTagAdder(Config& config, Log& log) {
  return std::make_unique<TAutoAdder_TAG>(config, log);
}

std::unique_ptr<TBBSAutoAdder> MakeRenegadeAdder(Config& config, Log& log) {
  return std::make_unique<TAutoAdder_Renegade>(config, log);
}

}  // namespace gorvan
