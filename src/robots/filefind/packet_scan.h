// FileFind requests in packets and mail bundles for this system.
#pragma once

#include "robots/filefind/intake.h"
#include "robots/filefind/waiting_packets.h"
#include "shared/files/path.h"

namespace gorvan {

class Archives;
class Log;

// Queues the requests in a packet, or in the packets of a bundle, and erases what it has read: a packet with all its
// other mail, since it was meant for no one else. One that holds requests waits until their replies are stored. A
// bundle is unpacked into a directory of its own, and goes only when every packet in it could be read and erased or
// kept. True when the file is done with.
bool ScanPacketForFileFind(const Path& file, RequestIntake& intake, WaitingPackets& waiting, Archives& archives,
                           Log& log);

}  // namespace gorvan
