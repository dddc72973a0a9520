// A line of progress on a terminal, rewritten in place: shown only where a person watches (the
// stream is a terminal), so that a script reading standard error gets its lines alone.
#pragma once

#include <QString>

#include <cstdio>

class terminal_progress {
public:
    explicit terminal_progress(FILE* stream);

    // Replaces the line shown by text, cut in the middle to the terminal's width.
    void show(const QString& text);
    // Takes the line away again, so that the next output starts on a clean line.
    void clear();

private:
    int columns() const;

    FILE* stream_;
    bool terminal_;
    bool shown_ = false;
};
