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

    void show_view(const ProgressView& view);
    // Back to the idle look: empty, no text.
    void clear_view();
    QString text() const override;

private:
    QString viewText;
};

}  // namespace ziriri
