#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "msgbase/internet/client/client_changes.h"
#include "msgbase/internet/client/mail.h"
#include "shared/files/text_file.h"
#include "shared/records/internet_setup.h"
#include "shared/time/clock.h"

namespace gorvan::internet {

struct OutboxSettings {
  pop_style ClientKind = pop_style::pop_normal;
  // The folder as it is on disk, ending in "/". For Outlook, the path of the mailbox pair without its extensions.
  std::string MailDir;
  // Of the files that hold one mail.
  std::string MailExt;
  std::string UucpSystem;
  // For each entry of Outlook's index.
  std::string ClientText;
  int UtcOffset = 0;
};

// Where a mail client takes outgoing mail from.
class Outbox {
 public:
  Outbox(OutboxSettings settings, const Clock& clock) : settings_(std::move(settings)), clock_(clock) {}

  const OutboxSettings& Settings() const { return settings_; }
  // Write refuses a mail for any other address.
  bool CanAddress(std::string_view address) const;

  // Writes the mail in the client's layout, enters it in the client's list, and gives the file that holds it. After a
  // failure nothing of it is left.
  Result<Path> Write(const SMTPobj& mail);

 private:
  Result<Path> WriteMailFile(const SMTPobj& mail, ClientChanges& changes);
  Result<File> CreateMailFile(ClientChanges& changes);
  std::string NextName();
  IoResult WriteCompanions(const SMTPobj& mail, const Path& mailFile, ClientChanges& changes) const;

  Result<Path> AppendToSoup(const SMTPobj& mail, ClientChanges& changes) const;
  Result<Path> AppendToEudora(const SMTPobj& mail, ClientChanges& changes) const;
  Result<Path> AppendToOutlook(const SMTPobj& mail, ClientChanges& changes) const;
  Result<MailPlace> AppendText(const SMTPobj& mail, TextWriter& out, std::size_t headSpace = 0) const;

  OutboxSettings settings_;
  const Clock& clock_;
  // Behind the last name that was tried, so that a long run of mails does not try the same names again and again.
  std::optional<std::uint32_t> counter_;
};

}  // namespace gorvan::internet
