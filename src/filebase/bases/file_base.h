// What the file bases of all BBS packages have in common.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filebase/area_list.h"
#include "filebase/bases/stored_names.h"
#include "filebase/bbs_file.h"
#include "shared/text/strings.h"

namespace gorvan {

// The unit in which the older packages count sizes.
inline constexpr std::int64_t kBlockSize = 128;

class FileBase : public AreaList {
 public:
  explicit FileBase(ListContext context) : context_(std::move(context)) {}

  // True when all files of the base open. One that is opened to be written logs why it does not.
  bool Open();

  std::optional<filerecord> Next(const NameMask& mask) final;
  void Rewind() override;
  ListWrite Write(const ListChange& change) final;

 protected:
  // These two may throw BbsFileError.
  virtual std::optional<filerecord> ReadNext(const NameMask& mask) = 0;
  virtual void Update(const ListChange& change, BbsUpdate& update) = 0;

  // Declares a file of the base, by the name that the BBS has for it.
  BbsFile& Uses(std::string_view configured, std::size_t recordSize = 1);
  // The names of the area's own files, and of those that all areas share.
  std::string AreaFile(std::string_view extension) const;
  std::string SystemFile(std::string_view name) const;

  StoredNames NamesToDrop(const ListChange& change, NameForm form) const {
    return {change.RemoveNames, form, context_.AreaDir};
  }
  std::string UploaderName(const ListChange& change) const;
  FileTime Now() const { return context_.Logger.GetClock().NowPacked(); }

  const ListContext& Context() const { return context_; }
  const FileAreaRecord& Area() const { return context_.Area; }

 private:
  ListContext context_;
  std::deque<BbsFile> files_;
};

// A base with a file that has one record for each entry, whose name is in the record's field Name.
template <StoredRecord Record>
class RecordBase : public FileBase {
 public:
  void Rewind() override {
    FileBase::Rewind();
    walked_.reset();
  }

 protected:
  RecordBase(ListContext context, std::string_view entriesFile, NameForm form, std::size_t headerRecords = 0)
      : FileBase(std::move(context)), entries_(Uses(entriesFile, sizeof(Record))), form_(form), first_(headerRecords) {}

  // Fills in all but the name. False for a record that searches pass over.
  virtual bool Describe(const Record& record, filerecord& entry) = 0;

  std::optional<filerecord> ReadNext(const NameMask& mask) override {
    if (!walked_) {
      walked_ = entries_.template Records<Record>();
      next_ = first_;
    }
    std::optional<StoredNames> wanted;
    if (mask.IsLiteral()) wanted.emplace(std::vector{mask.Text()}, form_, Context().AreaDir);
    while (next_ < walked_->size()) {
      const Record& record = (*walked_)[next_++];
      filerecord entry{.Name = NameFromField(NameField(record), form_)};
      const bool matches = wanted ? wanted->Has(NameField(record)) : mask.Matches(UpperStr(entry.Name));
      if (matches && Describe(record, entry)) return entry;
    }
    return std::nullopt;
  }

  BbsFile& Entries() { return entries_; }
  std::string StoredName(const filerecord& entry) const { return PaddedName83(entry.Name, form_); }

  // For a base that is rewritten: the records that stay, header records included, and those that go.
  struct Sifted {
    std::vector<Record> Kept;
    std::vector<Record> Dropped;
    std::vector<std::int64_t> DroppedIndexes;
  };

  Sifted Sift(const ListChange& change) {
    const StoredNames names = NamesToDrop(change, form_);
    const std::vector<Record> records = entries_.template Records<Record>();
    Sifted sifted;
    for (std::size_t i = 0; i < records.size(); ++i) {
      const bool kept = i < first_ || names.IsKept(NameField(records[i]));
      (kept ? sifted.Kept : sifted.Dropped).push_back(records[i]);
      if (!kept) sifted.DroppedIndexes.push_back(i);
    }
    return sifted;
  }

  // For a base that is changed in place: offers `mark` each of the first `count` records that the change drops.
  template <typename Mark>
  int MarkDropped(const ListChange& change, BbsUpdate& update, std::int64_t count, Mark mark) {
    const StoredNames names = NamesToDrop(change, form_);
    return update.ChangeRecords<Record>(entries_, count, [&](Record& record) {
      if (names.Has(NameField(record))) mark(record);
    });
  }

 private:
  static std::string_view NameField(const Record& record) {
    if constexpr (requires { record.Name.View(); }) {
      return record.Name.View();
    } else {
      return BytesOf(record.Name);
    }
  }

  BbsFile& entries_;
  NameForm form_;
  std::size_t first_;
  std::optional<std::vector<Record>> walked_;
  std::size_t next_ = 0;
};

// Dates as the packages store them. A stamp that is no date is read as 0.
std::uint32_t ToDosStamp(FileTime date);
FileTime FromDosStamp(std::uint32_t stamp);
// Local time, counted as if it were UTC.
std::uint32_t UnixDate(FileTime date, int hourOffset = 0);
FileTime FileTimeFromUnix(std::uint32_t seconds);

// Takes up to `count` lines of that width off the front of a description.
std::vector<std::string_view> CutLines(std::string_view& rest, std::size_t width, std::size_t count);

// The bases, not yet open.
std::unique_ptr<FileBase> MakeEzycomBase(const ListContext& context);
std::unique_ptr<FileBase> MakeEzyCom110Base(const ListContext& context);
std::unique_ptr<FileBase> MakeRemoteAccessBase(const ListContext& context);
std::unique_ptr<FileBase> MakeTagBase(const ListContext& context);
std::unique_ptr<FileBase> MakeConcordBase(const ListContext& context);
std::unique_ptr<FileBase> MakeGroupedRenegadeBase(const ListContext& context);
std::unique_ptr<FileBase> MakeLinedRenegadeBase(const ListContext& context);
std::unique_ptr<FileBase> MakeChainedTelegardBase(const ListContext& context);
std::unique_ptr<FileBase> MakeBlockTelegardBase(const ListContext& context);
std::unique_ptr<FileBase> MakeSynchroNetBase(const ListContext& context);
std::unique_ptr<FileBase> MakeShotGunBase(const ListContext& context);

}  // namespace gorvan
