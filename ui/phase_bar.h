// A progress bar that says what is going on, also while it shows a busy
// indicator (the toolkit's own bar has no text then).
#pragma once

#include <QProgressBar>

#include "ui/job_progress.h"

namespace ziriri {

class PhaseBar : public QProgressBar {
    Q_OBJECT

public:
    explicit PhaseBar(QWidget* parent = nullptr);

    // A text longer than the bar is cut with an ellipsis on one line; the
    // tooltip holds it whole.
    void show_view(const ProgressView& view);
    // Back to the idle look: empty, no text.
    void clear_view();
    QString text() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString viewText;
};

}  // namespace ziriri
