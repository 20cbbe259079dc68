/*
 * Builds the two texts that go with an outgoing UUCP mail, and recognizes incoming mail jobs. Both
 * texts get the data file's remote name from RemoteName, because the execute file must name the
 * very file that the command file has copied.
 */
#include "msgbase/internet/client/uucp.h"

#include <algorithm>

#include "shared/files/text_file.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan::internet {
namespace {

// "!" and "%" are missing because they route UUCP mail.
constexpr std::string_view kShellCharacters = "\"#$&'()*;<>?[\\]^`{|}~\x7F";

std::string RemoteName(char kind, std::string_view system, std::string_view number) {
  return Concat(kind, '.', system, "_txM", number);
}

std::string SendLine(std::string_view localName, std::string_view remoteName) {
  return Concat("S ", localName, ' ', remoteName, " uucp - ", localName, " 0666\n");
}

}  // namespace

bool IsSafeForRmail(std::string_view address) {
  // Without the cast, bytes from 0x80 on could be negative and would count as control characters.
  const auto isUnsafe = [](char c) { return static_cast<unsigned char>(c) <= ' ' || Contains(kShellCharacters, c); };
  return !address.starts_with('-') && std::none_of(address.begin(), address.end(), isUnsafe);
}

// For system "host" and number "0012" the first line is "S TM0012.DAT D.host_txM0012 uucp -
// TM0012.DAT 0666".
std::string UucpCommandText(std::string_view system, std::string_view number) {
  return SendLine(Concat("TM", number, ".DAT"), RemoteName('D', system, number)) +
         SendLine(Concat("TM", number, ".XQT"), RemoteName('X', system, number));
}

std::string UucpExecuteText(std::string_view system, std::string_view number, std::string_view address) {
  const std::string data = RemoteName('D', system, number);
  return Concat("# GORVAN\nU GORVAN ", system, "\nF ", data, "\nI ", data, "\nC rmail ", address, '\n');
}

bool IsRmailJob(const Path& job) {
  Result<TextReader> reader = ResetTextEx(job);
  if (!reader) return false;
  while (const auto line = reader->TextReadLine()) {
    if (StartsWithNoCase(*line, "C") && ContainsNoCase(*line, "RMAIL")) return true;
  }
  return false;
}

}  // namespace gorvan::internet
