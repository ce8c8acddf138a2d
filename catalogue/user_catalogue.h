// The user's own catalogue: index rows for cartridges the built-in one does
// not know, learned from dumps that matched the software list or added with
// ziriri-signature --user. Info consults it after the built-in one. Rows are
// kept as text in the index's TSV form in the user's data folder.
#pragma once

#include <QString>

#include <deque>
#include <span>
#include <string>
#include <vector>

#include "catalogue/cartridge_catalogue.h"

namespace ziriri {

class UserCatalogue {
public:
    UserCatalogue() = default;
    UserCatalogue(UserCatalogue&&) = default;
    UserCatalogue& operator=(UserCatalogue&&) = default;
    // Entries refer to the names this object holds.
    UserCatalogue(const UserCatalogue&) = delete;
    UserCatalogue& operator=(const UserCatalogue&) = delete;

    // <user's data folder>/ziriri/catalogue.tsv, shared by the window and
    // the command line.
    static QString default_path();

    // Replaces the rows with the file's. A missing file is an empty catalogue;
    // a malformed line or a row no cartridge can have fails the whole load,
    // with "path:line: reason" in error.
    bool load(const QString& path, QString* error = nullptr);
    // Writes every row, replacing the file only once it is complete.
    bool save(const QString& path) const;

    std::span<const CartridgeIndexEntry> entries() const { return entries_; }
    bool contains_signature(std::uint32_t window_crc) const;

    // Adds the row unless one with its signature and PRG CRC is there;
    // placeholder rows (PRG size 0) are refused. True when it was added.
    bool add(const CartridgeIndexEntry& row);
    // Adds the other catalogue's rows; returns how many were new.
    int merge(const UserCatalogue& other);

private:
    std::deque<std::u16string> names_;  // a deque keeps the entries' pointers valid
    std::vector<CartridgeIndexEntry> entries_;
};

// The user's catalogue as stored, or empty when it cannot be read.
UserCatalogue load_user_catalogue();

enum class CatalogueTransfer { Done, CannotRead, Malformed, CannotWrite };

// Copies the user's catalogue into a file of the same form.
CatalogueTransfer export_user_catalogue(const QString& target, int* rows = nullptr);
// Adds a file's rows to the user's catalogue; added counts the new ones.
CatalogueTransfer import_user_catalogue(const QString& source, int* added = nullptr, QString* error = nullptr);

}  // namespace ziriri
