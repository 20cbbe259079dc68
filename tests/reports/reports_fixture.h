/*
 * Builds file entries for reports and reads stored messages back as plain text, so that tests can
 * compare whole bodies.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "msgbase/msg/msg_file.h"
#include "reports/to_be_rep_rec.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "support/station.h"

namespace gorvan::test {

inline ToBeRepRec FileEntry(std::string_view echo, std::string_view name, int size, std::string_view description = "") {
  ToBeRepRec entry;
  entry.FileEcho = echo;
  entry.EchoDesc = Concat("About ", echo);
  entry.FileName = name;
  entry.FileSize = size;
  entry.FileDesc = description;
  return entry;
}

// The *.MSG files of a directory, in the order of their numbers.
inline std::vector<TMsgMessage> MessagesIn(const Station& station, const std::string& directory = "netmail/") {
  std::vector<std::string> names = station.dir.List(directory);
  // Sorting by length puts 9.msg before 10.msg; being stable, it leaves names of equal length in
  // the order List gave.
  std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
  std::vector<TMsgMessage> messages;
  for (const std::string& name : names) messages.push_back(DecodeMsgFile(station.dir.Read(directory + name)).value());
  return messages;
}

// What a template wrote of a message's text, with line feeds.
inline std::string BodyOf(std::string_view text) {
  std::string body;
  // Stops at the tear line, so a template line that begins with three hyphens and a space also
  // ends the body.
  while (!text.empty() && !text.starts_with("---\r") && !text.starts_with("--- ")) {
    const std::string_view line = SplitFirstWord(text, '\r');
    // Lines that start with \1 are control lines, not text from the template.
    if (!line.starts_with('\1')) body.append(line) += '\n';
  }
  return body;
}

}  // namespace gorvan::test
