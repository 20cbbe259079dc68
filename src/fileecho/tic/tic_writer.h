// Outgoing TIC files.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "config/config.h"
#include "fileecho/tic/tic_record.h"
#include "reports/tic_names.h"
#include "shared/log.h"

namespace gorvan {

// Whom a TIC is written for.
// What the plain TICs of one file have in common for every link that gets one from the same address: all but the
// password, made once for them.
struct SharedTicText {
  netaddress OwnAddress;
  netaddress Origin;
  std::string Text;
};

struct TicDestination {
  const StoredNode& Node;  // as FindNode gave it, found or not
  netaddress OwnAddress;   // the AKA shown to it
  // When given, these stand in the Seenby lines in place of the TIC's own list: the entries of the forward list that
  // are neither in seen-by nor inactive.
  std::optional<std::span<const netaddress>> SeenByAll;
  // Kept for the TICs of one file, for one forward list; null for none.
  SharedTicText* Shared = nullptr;
};

enum class DescKeyword { Desc, Ldesc };

// Appends a description as lines wrapped to `width`. One of fewer than two characters counts as none.
void WriteTicDescLines(std::string& text, std::string_view description, DescKeyword keyword, std::size_t width);

// Writes the TICs of a run into the setup's TIC directory.
class TicWriter {
 public:
  TicWriter(Config& config, Log& log);

  std::string TicText(const TICrec& tic, const FileMGRrec& echo, const TicDestination& destination) const;

  // The whole path of the new TIC. Nothing, with a log line, when it could not be written whole.
  [[nodiscard]] std::optional<Path> WriteTicFile(const TICrec& tic, const FileMGRrec& echo,
                                                 const TicDestination& destination);

 private:
  std::string OwnPathLine(const netaddress& ownAddress) const;
  // All but the password.
  std::string TextBeforePassword(const TICrec& tic, const FileMGRrec& echo, const TicDestination& destination,
                                 bool advanced) const;

  Config& config_;
  Log& log_;
  std::string directory_;
  TicNames names_;
};

}  // namespace gorvan
