// The encrypted volumes that a range of an image may hold, told by their headers: BitLocker,
// LUKS and FileVault 2 (Core Storage).
#pragma once

#include "tsk_image.h"

#include <string>

enum class lock_kind { none, bitlocker, luks, filevault };

struct volume_lock {
    lock_kind kind = lock_kind::none;
    // What the volume is and why it cannot be opened here ("LUKS2 volume, which cannot be
    // opened here"), when it cannot; empty otherwise.
    std::string refusal;
};

// The lock of the volume that starts at byte start of image.
volume_lock lock_at(const tsk_image& image, unsigned long long start);

// "BitLocker", "LUKS", "FileVault"; empty for none.
const char* name_of(lock_kind kind);
