// The check of the hashes that an image stores of its media (its facts "md5"
// and "sha1") against the media read again, whole.
#pragma once

#include <qv/widget.h>

#include <functional>

// Reads media (may be null) from start to end and says in words whether each
// stored hash matches what was read: status 0 when every one matches, 1 when
// one does not, 2 when it cannot tell (no stored hash, the media not readable,
// step returned false). step(done, total) hears of the bytes read and returns
// false to stop. Worker thread.
qv::image_verdict verify_media(qv::rwb* media, const QList<qv::image_fact>& facts,
    const std::function<bool(unsigned long long, unsigned long long)>& step);
