// Packets with FileFind requests, from when they are read until the replies to their requests are stored. They wait in
// a directory of the system's own, since whatever brought them (a netmail, a flow file) lets go of them once they are
// read. A packet whose replies could not all be stored keeps only the requests still to be answered, for the next run.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shared/files/path.h"

namespace gorvan {

class Log;

class WaitingPackets {
 public:
  // The directory in which packets wait, in the system directory.
  static constexpr std::string_view kDirectoryName = "FILEFIND";

  WaitingPackets(const std::string& systemDirectory, Log& log);

  // One packet as it is read. One without requests is no concern of this.
  class Packet {
   public:
    // The request that stands between those offsets of the packet; the mark of its answer, for the request.
    std::function<bool()> Expect(std::int64_t begin, std::int64_t end);
    bool HasRequests() const { return !requests_.empty(); }

   private:
    friend class WaitingPackets;
    struct Request {
      std::int64_t Begin = 0;
      std::int64_t End = 0;
      bool Answered = false;
    };
    Path file_;
    std::vector<Request> requests_;
  };

  // What earlier runs left waiting.
  std::vector<Path> Left() const;
  Packet& Begin(const Path& packet);
  // Takes a packet with requests in, unless it is waiting there already. False after a logged failure: then it is left
  // where it is, and its requests are answered all the same.
  bool TakeIn(Packet& packet);
  // Once the replies are stored: a packet whose requests are all answered is erased, any other keeps the rest.
  void Settle();

 private:
  void KeepUnanswered(const Packet& packet);

  std::string directory_;  // with its separator
  Log& log_;
  // Stays where it was while packets are added.
  std::deque<Packet> packets_;
  int nextNumber_ = 1;
};

}  // namespace gorvan
