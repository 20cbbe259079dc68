#include "robots/freq/freq_session.h"
#include "shared/files/file_operations.h"
#include "shared/files/text_file.h"
#include "shared/text/strings.h"

namespace gorvan {

void ParseRequestLine(std::string_view line, std::vector<FreqItem>& items) {
  const std::vector<std::string_view> words = SplitWords(line);
  for (std::size_t i = 0; i < words.size(); ++i) {
    FreqItem item{.Name = std::string(words[i].substr(0, FreqItem::kNameLength))};
    if (i + 1 < words.size() && words[i + 1].starts_with('!')) {
      item.Password = UpperStr(words[++i].substr(1, FreqItem::kPasswordLength));
    }
    if (items.size() < kMostRequestedNames) items.push_back(std::move(item));
  }
}

Result<std::vector<FreqItem>> ReadRequestList(const Path& list) {
  Result<File> file = File::Open(list, OpenMode::Read);
  if (!file) return file.Error();
  std::vector<FreqItem> items;
  {
    TextReader reader(*std::move(file));
    while (const std::optional<std::string> line = reader.TextReadLine(TextReader::kWholeLine)) {
      ParseRequestLine(*line, items);
    }
  }
  DiscardFile(list);
  return items;
}

}  // namespace gorvan
