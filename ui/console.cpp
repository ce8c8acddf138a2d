#include "ui/console.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QTextDocument>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

namespace ziriri {

namespace {

constexpr int kMinimumWidth = 400;
const QColor kBackground(112, 146, 190, 255);
constexpr int kFontPoints = 9;

// A plain message keeps its line breaks inside its own paragraph.
QString one_paragraph(const QString& text)
{
    if (Qt::mightBeRichText(text))
        return text;
    QString joined = text;
    joined.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    joined.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return joined;
}

}  // namespace

Console::Console(QWidget* parent) : QTextEdit(parent)
{
    setMinimumWidth(kMinimumWidth);
    setReadOnly(true);
    QPalette colours = palette();
    colours.setColor(QPalette::All, QPalette::Base, kBackground);
    setPalette(colours);
    setFont(QFont(QStringLiteral("Courier"), kFontPoints));
}

void Console::print(const QString& text)
{
    append(one_paragraph(text));
    QTextCursor end = textCursor();
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
}

void Console::print_plain(const QString& text)
{
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    if (!document()->isEmpty())
        end.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QString joined = text;
    joined.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    joined.replace(QLatin1Char('\n'), QChar::LineSeparator);
    end.insertText(joined, QTextCharFormat());
    setTextCursor(end);
}

}  // namespace ziriri
