// The read-only log view of the operations and update pages.
#pragma once

#include <QTextEdit>

namespace ziriri {

class Console : public QTextEdit {
    Q_OBJECT

public:
    explicit Console(QWidget* parent = nullptr);

    // Appends one message as a paragraph and scrolls to it.
    void print(const QString& text);
    // The same for text that is never markup (script output, call stacks):
    // shown exactly as it is, quotes and angle brackets included.
    void print_plain(const QString& text);
};

}  // namespace ziriri
