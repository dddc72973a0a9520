// Turning the paths people type into the absolute, clean paths the explorer matches.
#pragma once

#include <QString>

#include <optional>

// typed made absolute and clean: "~" and "~/" stand for the home folder, a file:// URL for its
// local path, a relative path is taken from base (an absolute, clean folder). "." and ".." and
// doubled or trailing slashes are resolved by the text alone, without looking at the disk: the
// path may go on inside an entered container, past the file that holds it, and ".." steps
// back over the name before it, as it does in the tree (a link row's parent is the folder that
// holds the link). Empty for an empty text.
QString clean_path(const QString& typed, const QString& base);

// The folder the user started quarvel from, as their shell names it: $PWD when it is the same
// folder as the working directory (it keeps the names of links the user went through), else
// the working directory itself.
QString starting_folder();

// The path one name up from path (absolute and clean); nothing for "/".
std::optional<QString> parent_path(const QString& path);
