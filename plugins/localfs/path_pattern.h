// The path pattern of a local entry, for the explorer's jump to a path.
#pragma once

#include <string>

// The explorer consumes a path from its front, one level at a time, with no separator implied
// and no backtracking: the first sibling whose pattern matches at the start decides. A plain
// prefix "/doc" would therefore also take the front of "/docs" and lead into the wrong folder.
// So every entry gives a regular expression:
//
//   "?RE?" "(?-i)" "/" <name, escaped> "(?:/\z)?(?![^/])"
//
// It consumes "/name" only where the component ends: at a following "/" (left for the next
// level, whose pattern begins with it) or at the end of the path, where a trailing "/" is
// consumed too, so that "/usr/share/doc/" lands on doc. "(?-i)" turns off the case-insensitive
// matching that the explorer asks for: names on this file system differ by case ("README" and
// "readme" can be siblings), so only the exact name leads to an entry. The expression begins
// with the literal name and has no alternation, so that the explorer can pass over the siblings
// whose names do not begin the path without compiling their expressions: in a large folder,
// one compilation per sibling would be most of a jump's time.
std::string path_pattern(const std::string& name);

// name with every ASCII character other than a letter, digit or '_' preceded by a backslash, so
// that it matches literally in a Perl-compatible expression (a backslash before any
// non-alphanumeric character stands for that character). Bytes of multi-byte UTF-8 characters
// are never special and stay as they are.
std::string regex_escaped(const std::string& name);
