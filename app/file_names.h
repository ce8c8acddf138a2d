// File names are bytes. A name that is not valid UTF-8 (an old Latin-1 or
// Shift-JIS name on a memory card) must reach the file system unchanged, and
// still be shown readably.
#pragma once

#include <QString>

namespace ziriri {

// Makes the locale's text conversion lossless when the locale speaks UTF-8:
// a byte that is no part of valid UTF-8 becomes one escape character (U+DC80
// to U+DCFF) and turns back into the same byte. Call before anything decodes
// the command line or a file name.
void keep_file_name_bytes();

// The text with every escaped byte written as \xNN, for a log line.
QString readable_name(const QString& text);

}  // namespace ziriri
