// What the user is told when a row could not be entered or reread: which item, and why in words,
// with what the plug-ins said meanwhile. The exact failure stays in the log.
#pragma once

#include <qv/item.h>

#include <QString>
#include <QStringList>

#include <exception>
#include <string>

// No plug-in opened the item name: when the plug-ins said why, their words; otherwise that none
// of asked (the plug-ins' file names) recognises it. Translated in the context "widget_impl".
QString not_opened_reason(const QString& name, const std::string& reports,
                          const QStringList& asked);

// The item name is link, a symbolic link: it is shown, not followed.
QString link_entered_reason(const QString& name, qv::item& link);

// The folder name gave no listing of its contents, with what the plug-ins said.
QString not_listed_reason(const QString& name, const std::string& reports);

// The item name failed to be read with failure, followed by what the plug-ins said.
QString read_failure_reason(const QString& name, const std::exception& failure,
                            const std::string& reports);
