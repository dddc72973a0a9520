// Whether the mode bits of files and folders refuse this process what they refuse: not for root
// with CAP_DAC_OVERRIDE, where the tests of a refused permission skip. The suites run those tests
// once more without that capability (tests/without_dac_override).
#pragma once

#include <QFile>
#include <QTemporaryDir>

#include <dirent.h>
#include <sys/stat.h>

inline bool mode_bits_bind()
{
    static const bool bind = [] {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.path());
        if (chmod(path.constData(), 0) != 0)
            return false;
        DIR* listing = opendir(path.constData());
        if (listing)
            closedir(listing);
        chmod(path.constData(), 0700);
        return listing == nullptr;
    }();
    return bind;
}
