// The reserved, marked block in the program's image that the distribution builder fills with the
// archive's SHA-256: a section of its own, which the builder finds by name and the Authenticode
// signature covers.
#include "setup/own_archive_binding.h"

#include <cstddef>

namespace velmora {

namespace {

struct ReservedBlock {
    std::uint8_t bytes[archive_binding::kBlockSize];
};

constexpr ReservedBlock asLinked() {
    ReservedBlock block{};
    const archive_binding::Block unbound = archive_binding::unboundBlock();
    for (std::size_t i = 0; i < unbound.size(); ++i) block.bytes[i] = unbound[i];
    return block;
}

// Volatile: the builder changes these bytes after linking, so no read may be answered from what
// the compiler knows of their initial value.
[[gnu::section(".vlbind"), gnu::used]] const volatile ReservedBlock kReservedBlock = asLinked();

}  // namespace

TextResult<ArchiveBinding> ownArchiveBinding() {
    archive_binding::Block block{};
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = kReservedBlock.bytes[i];
    return readBindingBlock(block);
}

}  // namespace velmora
