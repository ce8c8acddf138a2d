// The file side of the four operations: the folder each one used last, the
// name offered for a new file, and the extension a typed name lacks.
#pragma once

#include <QString>

#include <cstdint>

namespace ziriri {

enum class FileRole { Dump, ReadRam, Flash, WriteRam };

// The extension (without the dot) the role's files carry: "nes" or "sav".
QString role_extension(FileRole role);

// path with ".ext" added unless it already ends in it (any case); empty
// stays empty.
QString with_extension(const QString& path, const QString& extension);

// A file name without folder or extension: the identified title with the
// characters that file systems refuse replaced, or else the mapper and the
// CRC ("mapper4-1a2b3c4d"), or the mapper alone when no CRC is known.
QString suggested_base_name(const QString& title, int mapper, std::uint32_t crc);

// The last folder used per role, kept in an INI file between runs.
class FolderMemory {
public:
    // The user's configuration folder by default.
    explicit FolderMemory(const QString& store = QString());

    // The remembered folder, or the working folder when none is known or it
    // has gone.
    QString folder(FileRole role) const;
    // Whether a folder that still exists is remembered for the role.
    bool knows(FileRole role) const;
    // Remembers the folder that holds file.
    void remember(FileRole role, const QString& file);

    const QString& store() const { return storePath; }

private:
    QString storePath;
};

}  // namespace ziriri
