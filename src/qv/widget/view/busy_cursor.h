// The wait cursor over the application while work runs on the UI thread.
#pragma once

#include <QGuiApplication>

// Shows the wait cursor from construction to destruction, also when an exception ends the
// scope. Instances nest. UI thread.
class busy_cursor {
public:
    busy_cursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~busy_cursor() { QGuiApplication::restoreOverrideCursor(); }
    busy_cursor(const busy_cursor&) = delete;
    busy_cursor& operator=(const busy_cursor&) = delete;
};
