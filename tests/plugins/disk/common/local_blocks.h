// A local file as one readable block, the way the engine hands an item's data to a plug-in; for
// the disk image plug-in's tests and benchmarks, which load the plug-in without the engine.
#pragma once

#include "../../../plugin_stubs.h"

#include <qv/item.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>


class file_rwb final : public qv::rwb {
public:
    explicit file_rwb(const QString& path) : file_(path) { file_.open(QIODevice::ReadOnly); }
    const char* name() override
    {
        name_ = QFileInfo(file_.fileName()).fileName().toUtf8();
        return name_.constData();
    }
    void prepare(int) override {}
    bool read(unsigned long long offset, void* buffer, unsigned int count) override
    {
        return file_.seek(qint64(offset)) && file_.read(static_cast<char*>(buffer), count) == count;
    }
    unsigned long long size() override { return file_.isOpen() ? file_.size() : qv::no_size; }
    void destroy() override { delete this; }

private:
    ~file_rwb() = default;
    QFile file_;
    QByteArray name_;
};
