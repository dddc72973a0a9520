// A qcow image (version 1, 2 or 3) read with libqcow, on its chain of backing files.
#pragma once

#include "byte_source.h"
#include "container_context.h"

#include <memory>

// The virtual disk in block, on its backing files, decrypted with the context's password when it
// is encrypted; null, with a trace, when it cannot be read.
std::shared_ptr<const byte_source> open_qcow_image(block_ptr block,
                                                   const container_context& context);

// How the qcow image in block is encrypted: with qcow's own AES, which libqcow reads, or
// otherwise (LUKS inside a qcow2 image), which it does not.
enum class qcow_encryption { none, aes, other };
qcow_encryption encryption_of_qcow(qv::rwb& block);
