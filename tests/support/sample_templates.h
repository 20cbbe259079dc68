#pragma once

#include "support/station.h"

namespace gorvan::test {

// Copies examples/templates/ into the station's template directory. Beside those that are loaded by default there are
// NEWFILES (a new-file report), ANNOUNCE (the netmail with a forwarded file) and REQUEST (a file-request report).
void InstallSampleTemplates(const Station& station);

}  // namespace gorvan::test
