// The station's working directories, and finding them in the paths that netmail, flow files and queues give.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "shared/fields.h"
#include "shared/files/path.h"

namespace gorvan {

class Config;

// One directory may be several of these.
enum class Place : std::uint8_t { Inbound = 1, OutboundMail = 2, Queue = 4, Tics = 8 };

// Nothing has that name. A file that merely cannot be reached is not gone.
bool IsGone(const Path& file);

class StationPlaces {
 public:
  explicit StationPlaces(const Config& config);

  // As they are on disk, ending in "/"; empty when the setup has none.
  const std::string& OutboundMail() const { return outboundMail_; }
  const std::string& Queue() const { return queue_; }
  const std::string& Tics() const { return tics_; }

  // Where the directory of a file's path leads, however it is spelled. A bare name lies nowhere.
  OptionBits<Place> PlacesOf(std::string_view path);

  // The file that a path of this station's own programs means. One without a directory, or whose directory does not
  // exist, is sought in the inbounds too. The result need not exist.
  Path Locate(std::string_view path) const;
  // The file that a stranger means: only the last component of his path counts, and only the inbounds are searched.
  std::optional<Path> FindInInbounds(std::string_view path) const;

 private:
  OptionBits<Place> Recognise(std::string_view directory) const;

  const Config& config_;
  std::string inbound_;
  std::string secondInbound_;
  std::string outboundMail_;
  std::string queue_;
  std::string tics_;
  std::unordered_map<std::string, OptionBits<Place>> recognised_;
};

// What follows the last "/", "\" or ":".
std::string_view LastComponent(std::string_view path);

}  // namespace gorvan
