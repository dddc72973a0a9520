// The save dialog of File > Save listing as...: where the listing goes, and whether it reads
// every file for its hashes.
#pragma once

#include <QString>

#include <optional>

class QWidget;

struct listing_choice {
    QString file;
    bool hashes;
};

// Opens in folder (its own default when empty), with the hashes' check box as hashes; nothing
// when the user cancelled.
std::optional<listing_choice> ask_listing_file(QWidget* parent, const QString& folder,
                                               bool hashes);
