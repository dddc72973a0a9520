// What an export has done, as it does it: what landed, what it left out and why, and what it
// wrote otherwise than asked; from it, the export's summary. Worker thread.
#pragma once

#include "qv/widget/export/export_summary.h"
#include "qv/widget/export/export_tally.h"

#include <QString>
#include <QStringList>

class export_record {
public:
    // chosen: the folder the user chose; paths below it are named relative to it.
    explicit export_record(QString chosen) : chosen_(std::move(chosen)) {}

    // A path as the summary names it: below the chosen folder.
    QString shown(const QString& path) const;

    void file_landed(std::uint64_t size) { landed_.file_written(size); }
    void folder_written() { ++landed_.folders; }
    // A file that was there and that the user kept.
    void kept(const QString& path);
    // An entry that was not written, and why (in words, one sentence without its end).
    void left_out(const QString& path, const QString& why);
    // A failure text that names its path already, and what the plug-ins said while the entry
    // was read (a password that was not given, say).
    void failed(const QString& failure, const std::string& reports = {});
    // A file that got another name than asked, because the asked one was taken.
    void renamed(const QString& asked, const QString& written);
    // A name that began with "/", written inside the folder without it.
    void stripped(const QString& path);
    // A name that would lead out of its folder, left out.
    void refused(const QString& path) { refused_ << shown(path); }
    // A folder written empty because its listing gave nothing and said why.
    void unread(const QString& path) { unread_ << path; }
    // Partial files of an interrupted export that could not be removed.
    void leftovers(const QStringList& paths) { leftovers_ << paths; }

    // The summary of the export as it ended; failure, where it stopped for one, comes first
    // among the warnings.
    export_summary summary(export_summary::ending end, const QString& failure = {}) const;

private:
    QStringList warnings() const;

    QString chosen_;
    export_tally landed_;
    QStringList kept_;
    QStringList left_out_;
    QStringList renamed_;
    QStringList stripped_;
    QStringList refused_;
    QStringList unread_;
    QStringList leftovers_;
};
