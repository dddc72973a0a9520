// The instant that an older plug-in's modification time names, read from its RFC 3339 text.
#pragma once

#include <qv/item.h>

// Reads text ("2010-05-17T10:20:30Z", "2010-05-17T10:20:30.123456789+02:00") into *at, in UTC:
// a four-digit year, two-digit fields, an optional fraction of one or more digits (every digit
// up to nanoseconds counts, further ones are cut off) and 'Z' or a "+hh:mm"/"-hh:mm" offset.
// False, with *at unchanged, for a null text, any other form, or numbers that name no real date
// or time (month 13, February 30, second 60).
bool rfc3339_instant(const char* text, qv::instant* at);
