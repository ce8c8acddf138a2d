#include "ui/phase_bar.h"

namespace ziriri {

PhaseBar::PhaseBar(QWidget* parent) : QProgressBar(parent)
{
    setTextVisible(true);
}

void PhaseBar::show_view(const ProgressView& view)
{
    viewText = view.text;
    setRange(0, view.maximum);
    setValue(view.value);
    update();
}

void PhaseBar::clear_view()
{
    viewText.clear();
    setRange(0, 1);
    setValue(0);
    update();
}

QString PhaseBar::text() const
{
    if (viewText.isEmpty())
        return QProgressBar::text();
    return viewText;
}

}  // namespace ziriri
