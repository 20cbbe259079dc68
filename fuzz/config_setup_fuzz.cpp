// The input is ftrans.cfg, and, repeated to the size of a record, setup.gvn: loaded, upgraded and used by a run.
#include "config/gvn_ftrans.h"
#include "config/gvn_setup.h"
#include "require.h"
#include "support/fixed_clock.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

void Exercise(std::string_view input) {
  static const test::TempDir dir(test::RamDisk());
  dir.Write("ftrans.cfg", input);
  const PathTranslator translator(dir.Root());
  Require(translator.ExpandSystemPath(input).find('\\') == std::string::npos);

  std::string image(input);
  while (image.size() < sizeof(GORVANcfg)) image += image + '\0';
  image.resize(sizeof(GORVANcfg));
  TSetupFile file;
  const Path path = Path::Exact(dir.Write("setup.gvn", image));
  if (file.Load(path) != TSetupLoadResult::slOK) return;
  file.Upgrade();
  Require(file.Save(path));

  const GORVANcfg setup = LoadSetupRecord(dir.Root(), test::FixedClock());
  Require(setup.MaxConnected != 0 && setup.InboundPath.View().find('\\') == std::string::npos);
  Require(SaveSetupRecord(dir.Root(), setup));
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  gorvan::Exercise({data, size});
  return 0;
}
