#include "terminal_progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Back to the start of the line, and the rest of the line erased.
constexpr const char* line_start = "\r";
constexpr const char* erase_rest = "\x1b[K";

// The width a terminal that does not say its own is taken to have.
constexpr int default_columns = 80;

QString elided(const QString& text, int columns)
{
    if (text.size() <= columns || columns < 5)
        return text.left(qMax(columns, 0));
    const qsizetype head = (columns - 1) / 2;
    return text.left(head) + QChar(0x2026) + text.right(columns - 1 - head);
}

} // namespace

terminal_progress::terminal_progress(FILE* stream)
    : stream_(stream), terminal_(isatty(fileno(stream)) == 1)
{
}

int terminal_progress::columns() const
{
    winsize size{};
    if (ioctl(fileno(stream_), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return default_columns;
}

void terminal_progress::show(const QString& text)
{
    if (!terminal_)
        return;
    // One column stays free: a line that fills the terminal would wrap the cursor onto the next.
    const QString line = elided(text, columns() - 1);
    std::fputs((line_start + line + erase_rest).toUtf8().constData(), stream_);
    std::fflush(stream_);
    shown_ = true;
}

void terminal_progress::clear()
{
    if (!shown_)
        return;
    std::fputs((QString(line_start) + erase_rest).toUtf8().constData(), stream_);
    std::fflush(stream_);
    shown_ = false;
}
