// The exit statuses of quarvel's verifies (--verify of an export's manifest, --verify-image of a
// disk image's stored hashes): everything matches; something does not (a file missing, changed
// or refused, a hash that differs); it cannot tell (the manifest unreadable, no image or no
// stored hash there, the media unreadable).
#pragma once

enum verify_status { verify_match = 0, verify_mismatch = 1, verify_unknown = 2 };
