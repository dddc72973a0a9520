// What the details pane shows of the start of a file: the text itself when it is text, else a
// hex dump.
#pragma once

#include <QByteArray>
#include <QString>

// Text is valid UTF-8 without NUL bytes. cut says that data stops before the file's end, where
// a character may have been cut in two; its first bytes then do not count against the text.
bool is_text(const QByteArray& data, bool cut);

// Eight bytes a line: the offset, the bytes in hexadecimal and as ASCII, "." for the rest.
// "00000000  48 65 6c 6c 6f 0a        |Hello.|"
QString hex_dump(const QByteArray& data);
