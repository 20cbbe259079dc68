// Turns the DOS paths of a configuration into paths of this host, by the rules in ftrans.cfg:
//
//   # prefix         replacement
//   "C:\My Files\"   /home/files/
//   C:\              /mnt/c/
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gorvan {

class PathTranslator {
 public:
  // Without rules and without a system path.
  PathTranslator() = default;
  // With the rules in the system directory, which is also the system path.
  explicit PathTranslator(std::string_view systemDir);

  // Replaces the rules by those of the directory's ftrans.cfg, or by none when that cannot be opened. Malformed lines
  // are passed over. A read error throws IoError.
  void LoadFtransRules(std::string_view directory);

  // What "{SYSTEM_PATH}" stands for.
  void SetSystemPath(std::string_view path);

  // Applies the first rule whose prefix begins the path, ignoring case and with "\" equal to "/", and turns every "\"
  // into "/". A result may match a rule again, so a path is translated once only.
  [[nodiscard]] std::string TranslatePath(std::string_view path) const;
  // TranslatePath, after the first "{SYSTEM_PATH}", in any case, has been replaced by the system path if one is set.
  [[nodiscard]] std::string ExpandSystemPath(std::string_view path) const;

 private:
  // Both with forward slashes.
  struct TFtransRule {
    std::string FtransPrefix;
    std::string FtransReplacement;
  };

  void AddRule(std::string_view line);

  std::vector<TFtransRule> rules_;
  std::string systemPath_;
};

}  // namespace gorvan
