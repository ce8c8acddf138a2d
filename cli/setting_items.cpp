#include "cli/setting_items.h"

#include <QRegularExpression>
#include <QStringList>

namespace ziriri {

namespace {

QString folded(const QString& word)
{
    QString result = word.toUpper();
    result.remove(QLatin1Char(' '));
    return result;
}

}  // namespace

QString option_word(const SettingItem& item)
{
    const QString word = folded(QString::fromLatin1(item.text));
    // Sizes keep their upper-case unit; the named items read as lower-case words.
    static const QRegularExpression size(QStringLiteral("^[0-9]+[KB]$"));
    return size.match(word).hasMatch() ? word : word.toLower();
}

std::optional<int> parse_item(std::span<const SettingItem> items, const QString& word)
{
    const QString wanted = folded(word);
    for (const SettingItem& item : items) {
        if (folded(QString::fromLatin1(item.text)) == wanted)
            return item.value;
    }
    return std::nullopt;
}

QString allowed_words(std::span<const SettingItem> items)
{
    QStringList words;
    for (const SettingItem& item : items)
        words << option_word(item);
    return words.join(QStringLiteral(", "));
}

}  // namespace ziriri
