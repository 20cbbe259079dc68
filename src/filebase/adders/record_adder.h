#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "filebase/adders/adder_base.h"

namespace gorvan {

// The adder of a package whose areas are the records of one file, each with its directory in the field Directory. The
// new area is a copy of the template area, or of zeros, with the echo's texts put in.
template <StoredRecord Record>
class RecordAdder : public TBBSAutoAdderBase {
 protected:
  // Stored records may be longer or shorter than what is known of them.
  RecordAdder(Config& config, Log& log, std::string_view areaFileName, std::size_t recordSize = sizeof(Record))
      : TBBSAutoAdderBase(config, log, areaFileName, recordSize), recordSize_(recordSize) {}

  // Makes the new area of the template. False when it has no room for it.
  virtual bool Fill(Record& record) = 0;
  // The number by which the operator names an area as template. Positions count from 1.
  virtual std::int64_t NumberOf(const Record&, std::int64_t position) const { return position; }

  bool WriteArea(BbsUpdate& update) override {
    Record record = Template();
    if (!Fill(record)) return false;
    const std::size_t known = std::min(recordSize_, sizeof record);
    template_.replace(0, known, BytesOf(record).substr(0, known));
    position_ = update.Append(AreaFile(), template_);
    return true;
  }

  // After WriteArea this is the new area.
  Record Template() const { return RecordFrom<Record>(template_); }
  std::int64_t HighestNumber() const { return highestNumber_; }
  // Of the new area in the file, from 0.
  std::int64_t Position() const { return position_; }

 private:
  bool PathExists() final {
    ClearTemplate();
    const std::string wanted = ComparableDirectory(Directory());
    const std::string areas = AreaFile().ReadAll();
    for (std::size_t i = 0; i < areas.size() / recordSize_; ++i) {
      const std::string_view stored = std::string_view(areas).substr(i * recordSize_, recordSize_);
      const auto record = RecordFrom<Record>(stored);
      const std::int64_t number = NumberOf(record, i + 1);
      highestNumber_ = std::max(highestNumber_, number);
      if (IsTemplate(number)) template_ = stored;
      if (ComparableDirectory(record.Directory) == wanted) return true;
    }
    return false;
  }

  void ClearTemplate() {
    template_.assign(recordSize_, '\0');
    highestNumber_ = 0;
  }

  std::size_t recordSize_;
  std::string template_;
  std::int64_t highestNumber_ = 0;
  std::int64_t position_ = 0;
};

}  // namespace gorvan
