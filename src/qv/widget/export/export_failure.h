// What the user is told when an export fails: which file or folder, and why in words. The Win32
// code and the exact failure stay in the log.
#pragma once

#include <QString>

#include <exception>

// "<target>: <reason>.", the reason read from the failure; target may be empty (the failure came
// before the first file). Translated in the context "widget_impl".
QString export_failure_text(const QString& target, const std::exception& failure);
