// Work that may hang or eat memory when the code under test is broken, run in a child process
// that is killed when it takes too long or grows too large: such a fault fails its test within
// seconds instead of hanging the suite or exhausting the machine.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

struct child_result {
    // Empty when the child finished in time; otherwise what went wrong ("took longer than 20 s").
    QString failure;
    // What the child's work returned.
    QByteArray output;
};

// Runs work in a forked child, which must end within seconds and grow by no more than megabytes
// of resident memory beyond what the parent holds at the fork.
child_result run_in_child(const std::function<QByteArray()>& work, int seconds, int megabytes);
