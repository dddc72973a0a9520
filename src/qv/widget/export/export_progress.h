// What the progress dialog shows of a running export.
#pragma once

#include "qv/widget/export/export_tally.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

class progr;

// The item being exported ("Extracting <name>..."), the files and bytes written ("12 of 345
// files, 1.2 GiB of 3.4 GiB", or where the total is not known, what is done so far) and a bar of
// the whole export (without a total, of the file being written). The dialog hears of it at most every 100 ms, from the worker through posted
// calls, so that a folder of many small files costs the UI thread almost nothing. Worker thread.
class export_progress {
public:
    // dialog: the widget's progress dialog; calls that arrive after it has gone are dropped.
    // total: what the export is going to write, when known.
    export_progress(progr* dialog, std::optional<export_tally> total)
        : dialog_(dialog), total_(total)
    {
    }

    void item(const QString& name);
    // After each piece of the current file.
    void written(std::uint64_t done, std::uint64_t size);
    void file_done(std::uint64_t size);
    void folder_done() { ++done_.folders; }
    void file_skipped() { ++done_.skipped; }

    // What the export has written so far.
    const export_tally& done() const { return done_; }

private:
    void post_if_due();
    QString counts_text() const;

    progr* dialog_;
    const std::optional<export_tally> total_;
    export_tally done_;
    std::uint64_t in_file_ = 0; // bytes of the current file written so far
    std::uint64_t file_size_ = 0;
    QString name_;
    std::chrono::steady_clock::time_point next_post_{};
};
