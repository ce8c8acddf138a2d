// The settings panel's selector items as command-line words.
#pragma once

#include <QString>

#include <optional>
#include <span>

#include "engine/setting_items.h"

namespace ziriri {

// The item's text as a command-line word: "128 K" -> "128K", "128B" stays,
// "NONE" -> "none".
QString option_word(const SettingItem& item);

// The value of the item whose word matches, ignoring case and blanks.
std::optional<int> parse_item(std::span<const SettingItem> items, const QString& word);

// "16K, 32K, ..." for messages.
QString allowed_words(std::span<const SettingItem> items);

}  // namespace ziriri
