// A local file as the engine describes it to the disk image plug-in that opens it: its block and,
// where the suite asks for them, its siblings by name (the segments of a split image or a set).
// It counts its releases, which the suites compare with what the plug-in must do.
#pragma once

#include "local_blocks.h"

#include <QDir>
#include <QFileInfo>

class local_file_info final : public qv::open_info {
public:
    enum siblings { without_siblings, with_siblings };

    explicit local_file_info(const QString& path, siblings found = without_siblings)
        : path_(path), found_(found)
    {
    }
    qv::enumerator<qv::rwb>* rwbs() override { return new one_block(new file_rwb(path_)); }
    qv::enumerator<qv::rwb>* find_rwbs(qv::find_key key) override
    {
        if (found_ == without_siblings)
            return nullptr;
        const QString sibling = QFileInfo(path_).dir().filePath(QString::fromUtf8(key));
        return QFileInfo(sibling).isFile() ? new one_block(new file_rwb(sibling)) : nullptr;
    }
    void reserved() override {}
    qv::item_flags flags() override { return qv::flag_exportable; }
    void destroy() override { ++destroyed; }

    int destroyed = 0;

private:
    QString path_;
    siblings found_;
};
