// The fields of a LUKS1 header that libluksde trusts, checked before it sees them: it overruns
// its buffers, crashes, allocates gigabytes or computes for minutes on values that cryptsetup
// never writes, and it reads some valid volumes wrongly.
#pragma once

#include <string>

// Why the LUKS1 volume whose header (its first 592 bytes) is head cannot be opened here, as the
// row says it ("LUKS volume with a 192-bit master key, which cannot be opened here"); empty when
// libluksde may be given it.
std::string luks1_refusal(const unsigned char* head);
