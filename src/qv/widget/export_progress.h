// What the progress dialog shows of a running export.
#pragma once

#include <QString>

#include <chrono>
#include <cstdint>

class progr;

// The item being exported ("Extracting <name>...") and, while a file of more than one piece is
// written, its bytes written out of its size. The dialog hears of it at most every 100 ms, from
// the worker through posted calls, so that a folder of many small files costs the UI thread
// almost nothing. Worker thread.
class export_progress {
public:
    // dialog: the widget's progress dialog; calls that arrive after it has gone are dropped.
    explicit export_progress(progr* dialog) : dialog_(dialog) {}

    void item(const QString& name);
    // After each piece of the current file.
    void written(std::uint64_t done, std::uint64_t size);

private:
    void post_if_due(std::uint64_t done, std::uint64_t total);

    progr* dialog_;
    QString name_;
    std::chrono::steady_clock::time_point next_post_{};
};
