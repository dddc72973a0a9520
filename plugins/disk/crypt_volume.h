// Unlocking an encrypted volume with a password: BitLocker (libbde), FileVault 2 (libfvde) and
// LUKS1 (libluksde).
#pragma once

#include "container_context.h"
#include "unlocked_volume.h"
#include "volume_lock.h"

// The volume of kind in block, unlocked with password. A BitLocker recovery password (eight
// groups of six digits) and a FileVault recovery key (six groups of four letters and digits) are
// taken as such.
unlock_attempt unlock_volume(lock_kind kind, block_ptr block, const char* password);

// What to ask for the volume of kind: "Password", or "Password or recovery password".
const char* password_kind(lock_kind kind);
