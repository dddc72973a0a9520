/*
 * Keeps a path and returns it exactly as it was set.
 */
#include "diagnostics/baselib.h"

CFSItem::CFSItem() = default;

CFSItem::~CFSItem() = default;

QString CFSItem::GetPath(bool) const
{
    return path_;
}

void CFSItem::SetPath(const QString& path)
{
    path_ = path;
}
