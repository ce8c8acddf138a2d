// Reads a console back as its messages: a rule shows as "<hr>", the empty
// lines around it are dropped, and line breaks inside a paragraph as "\n".
#pragma once

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

inline QStringList console_lines(const QTextEdit* console)
{
    QStringList lines;
    for (QTextBlock block = console->document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
            lines << QStringLiteral("<hr>");
            continue;
        }
        QString text = block.text();
        if (text.trimmed().isEmpty())
            continue;
        lines << text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    }
    return lines;
}
