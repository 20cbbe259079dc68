#pragma once

namespace gorvan {

// The blocks of a template, from @AREABEGIN to @CONFBEGIN. A block is repeated for each record that it is fed.
enum class BlockKind { Area = 1, File, Group, Bill, Request, Pending, Conference };

}  // namespace gorvan
