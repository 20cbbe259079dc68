#include "setup/templates/template_samples.h"

#include <random>
#include <vector>

#include "filebase/directory_list.h"
#include "shared/environment.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"

namespace gorvan {
namespace {

constexpr std::size_t kMostSampleFiles = 25;

constexpr std::string_view kRequestErrors[] = {"File exceeds size limit", "Password error",
                                               "File exceeds number of files limit", "File not found"};

char EchoStatOf(std::string_view tag) {
  const char first = tag.empty() ? ' ' : tag.front();
  if (first <= 'E') return ' ';
  if (first <= 'J') return '+';
  if (first <= 'O') return '-';
  return first <= 'T' ? '&' : '*';
}

class NotifySamples {
 public:
  NotifySamples(SetupSession& session, TemplateContext& context, TemplateWriter& writer)
      : config_(session.Configuration),
        context_(context),
        writer_(writer),
        random_(static_cast<unsigned>(session.Logger.GetClock().NowPacked())) {}

  void Write() {
    while (const auto block = writer_.WriteUntilBlock()) {
      if (block == BlockKind::Group) {
        WriteGroups();
      } else if (block == BlockKind::Area) {
        WriteEchoes(config_.WalkFileAreas());
      } else {
        return;
      }
    }
  }

 private:
  void WriteGroups() {
    int group = -1;
    const auto loadNextGroup = [&] {
      while (++group <= UINT8_MAX) {
        if (FileAreaWalk walk = config_.WalkFileAreas(group); LoadNextEcho(walk)) return true;
      }
      return false;
    };
    writer_.WriteOuterBlock(loadNextGroup, [&](BlockKind) { WriteEchoes(config_.WalkFileAreas(group)); });
  }

  void WriteEchoes(FileAreaWalk walk) {
    writer_.WriteBlock([&] { return LoadNextEcho(walk); });
  }

  bool LoadNextEcho(FileAreaWalk& walk) {
    const std::optional<StoredEcho> echo = config_.NextFileArea(walk);
    if (!echo) return false;
    context_.FileEcho = *echo;
    context_.CurrentFile.SetEcho(*echo);
    context_.EchoStat = EchoStatOf(echo->Tag);
    context_.AvgFiles = GroupThousands(RandomBelow(100));
    context_.AvgKB = GroupThousands(RandomBelow(9999));
    return true;
  }

  int RandomBelow(int limit) { return std::uniform_int_distribution(0, limit - 1)(random_); }

  Config& config_;
  TemplateContext& context_;
  TemplateWriter& writer_;
  std::minstd_rand random_;
};

ToBeRepRec SampleFile(const GORVANcfg& setup, std::string_view name, std::int64_t size, FileTime time) {
  ToBeRepRec file;
  file.FileName = name;
  file.FileSize = static_cast<std::int32_t>(std::min<std::int64_t>(size, INT32_MAX));
  file.FileDate = static_cast<std::int32_t>(time);
  file.FileFrom = file.FileOrigin = setup.MainAddress();
  file.Group = 1;
  file.FileEcho = "TESTECHO";
  file.EchoDesc = "Test file echo for view template";
  file.FileCrc = 0x12345678;
  file.UnitCost = 0.1;
  file.UnitSize = CostUnitType::PerFile;
  return file;
}

ToBeRepRec AnnouncedFile(const GORVANcfg& setup) {
  const DirEntry program = FindEntry(Path::Exact(ProgramPath())).value_or(DirEntry{.Name = "TEST.ZIP", .Size = 12345});
  ToBeRepRec file = SampleFile(setup, program.Name, program.Size, program.Time);
  file.FileDesc = "This is a test description";
  file.FileReplace = "AST*.ZIP";
  file.FileMagic = "AWESOME";
  return file;
}

ToBeRepRec ReportedFile(const GORVANcfg& setup, std::string_view name, const DirEntry& onDisk, std::size_t number) {
  ToBeRepRec file = SampleFile(setup, name, onDisk.Size, onDisk.Time);
  file.FileDesc =
      Concat("This is the description for file number ", number, ". ",
             "It has been lengthened so that it will not fit on one ",
             "line. This will cause an overflow, which can be usefull ", "for testing the @overflow macro.");
  file.FileReplace = "TMP*.*";
  file.FileMagic = "SAMPLE-MAGIC";
  file.FileCost = 0.1;
  return file;
}

struct ListedFiles {
  // Whether or not it is on the disk.
  std::string FirstName;
  std::vector<ToBeRepRec> OnDisk;
};

// Nothing for an area whose list has no entry.
std::optional<ListedFiles> FilesListedIn(const GORVANcfg& setup, FileLists& lists, const std::string& directory) {
  FilesBBSobj list(lists, directory, {.UseAreaList = true});
  std::optional<filerecord> entry = list.Open() ? list.FindFirst("*.*") : std::nullopt;
  if (!entry) return std::nullopt;

  ListedFiles files{entry->Name};
  const NameIndex names(directory);
  for (; entry && files.OnDisk.size() < kMostSampleFiles; entry = list.FindNext()) {
    const auto spelling = names.Find(entry->Name);
    const auto found = spelling ? FindEntry(Path::Exact(directory, *spelling)) : std::nullopt;
    if (found && found->IsRegularFile()) {
      files.OnDisk.push_back(ReportedFile(setup, entry->Name, *found, files.OnDisk.size() + 1));
    }
  }
  return files;
}

ListedFiles FilesOfFirstListedArea(SetupSession& session) {
  Config& config = session.Configuration;
  FileLists lists(config, session.Logger);
  for (const FileAreaRecord& area : config.FileAreas().Areas()) {
    if (area.Path.empty()) continue;
    if (auto files = FilesListedIn(config.Setup(), lists, config.HostDirectory(area.Path))) return *std::move(files);
  }
  return {};
}

void WriteReport(SetupSession& session, ToBeRepRec& current, TemplateWriter& writer) {
  const ListedFiles files = FilesOfFirstListedArea(session);
  current = ReportedFile(session.Setup(), files.FirstName, {}, 1);

  while (const auto block = writer.WriteUntilBlock()) {
    if (block == BlockKind::Area || block == BlockKind::File || block == BlockKind::Bill) {
      writer.WriteFiles(files.OnDisk.size(), [&](std::size_t index) { current = files.OnDisk[index]; });
    } else if (block == BlockKind::Request) {
      writer.WriteBlock(std::size(kRequestErrors), [&](std::size_t index) {
        current = {};
        current.FileName = Concat("FILE", index + 1);
        current.FileDesc = kRequestErrors[index];
      });
    } else {
      return;
    }
  }
}

}  // namespace

void WriteWithSamples(SetupSession& session, TemplateEngine& engine, TemplateWriter& writer, TemplateKind kind) {
  TemplateContext& context = engine.Context();
  if (kind == TemplateKind::Notify || kind == TemplateKind::Announcement) {
    context.Node = session.Configuration.LoadNode(0);
  }

  if (kind == TemplateKind::Notify) {
    NotifySamples(session, context, writer).Write();
  } else if (kind == TemplateKind::Report) {
    WriteReport(session, context.CurrentFile, writer);
  } else {
    context.CurrentFile = AnnouncedFile(session.Setup());
    writer.WriteAll();
  }
}

}  // namespace gorvan
