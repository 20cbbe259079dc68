/*
 * Lists the directory that a macro names, which must end in a slash, and writes each file under
 * templates/.
 */
#include "support/sample_templates.h"

namespace gorvan::test {

void InstallSampleTemplates(const Station& station) {
  const std::string samples = GORVAN_SAMPLE_TEMPLATES;
  for (const std::string& name : station.dir.List(samples)) {
    station.dir.Write("templates/" + name, station.dir.Read(samples + name));
  }
}

}  // namespace gorvan::test
