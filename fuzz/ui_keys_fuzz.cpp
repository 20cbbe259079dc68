// Whatever a terminal sends decodes to keys, and the keys drive the line editor under a picture with literals or none.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "support/scripted_terminal.h"
#include "ui/editors/line_editor.h"
#include "ui/terminal/key_decoder.h"

namespace gorvan {
namespace {

// Turns raw bytes into keys for the line editor and aborts when the decoder or the editor breaks a
// rule. The editor pulls keys through ReadKey, which checks every decoding on the way, and Edit
// reopens the editor with its last text until the bytes are used up. The entry point does this
// twice, once for each encoding.
class ByteTerminal final : public test::ScriptedTerminal {
 public:
  ByteTerminal(std::string_view bytes, TerminalEncoding encoding)
      : ScriptedTerminal({10, 1}), bytes_(bytes), encoding_(encoding) {}

  std::optional<Key> ReadKey() override {
    while (!bytes_.empty()) {
      const DecodedKey key = DecodeKey(bytes_, encoding_, MoreInput::None);
      // While more input is possible the decoder may answer length 0 to wait, but once it decides,
      // it must decide the same as at the end of input.
      const DecodedKey early = DecodeKey(bytes_, encoding_, MoreInput::Possible);
      if (key.Length == 0 || key.Length > bytes_.size()) std::abort();
      if (early.Length != 0 && (early.Length != key.Length || early.Value != key.Value)) std::abort();
      bytes_.remove_prefix(key.Length);
      // Bytes that decode to no key are dropped and the loop goes on, so an empty result means
      // that no bytes are left.
      if (key.Value) return key.Value;
    }
    return std::nullopt;
  }

  bool HasBytes() const { return !bytes_.empty(); }

 private:
  std::string_view bytes_;
  TerminalEncoding encoding_;
};

void Edit(std::string_view bytes, TerminalEncoding encoding, const std::string& picture) {
  ByteTerminal terminal(bytes, encoding);
  DialogKit kit(terminal, AtEndOfInput::ReadEsc);
  std::string text;
  while (terminal.HasBytes()) {
    text = EditPicture(kit, text, {}, {static_cast<int>(picture.size()), picture, 5}).Value;
    // The limit is the picture's length as written, 9 for "(8X)--ZA.".
    if (text.size() > picture.size()) std::abort();
  }
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  gorvan::Edit(bytes, gorvan::TerminalEncoding::Utf8, "XXXXXXXXXXXX");
  gorvan::Edit(bytes, gorvan::TerminalEncoding::Ascii, "(8X)--ZA.");
  return 0;
}
