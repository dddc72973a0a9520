// The password that --password-file names: read from a file, so that it never shows in the
// process list or the environment, as a password on the command line would.
#pragma once

#include <QString>

#include <optional>

// The first line of the file at path, without its line end (UTF-8); nothing, with the reason in
// *error, when the file cannot be read, is not a small file or holds no password. The bytes
// read are wiped before they are given back; the caller wipes the result when done with it.
std::optional<QString> read_password_file(const QString& path, QString* error);

// Overwrites the characters of password and empties it.
void wipe_password(QString& password);
