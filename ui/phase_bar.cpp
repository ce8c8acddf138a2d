#include "ui/phase_bar.h"

#include <QStyleOption>
#include <QStylePainter>

#include <algorithm>

namespace ziriri {

namespace {

// Room the style keeps around the text inside the bar.
constexpr int kTextMargin = 16;
constexpr int kMinTextWidth = 40;

}  // namespace

PhaseBar::PhaseBar(QWidget* parent) : QProgressBar(parent)
{
    setTextVisible(true);
}

void PhaseBar::show_view(const ProgressView& view)
{
    viewText = view.text;
    setToolTip(view.text);
    setRange(0, view.maximum);
    setValue(view.value);
    update();
}

void PhaseBar::clear_view()
{
    viewText.clear();
    setToolTip(QString());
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

void PhaseBar::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    QString line = option.text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    option.text = fontMetrics().elidedText(line, Qt::ElideRight, std::max(kMinTextWidth, width() - kTextMargin));
    painter.drawControl(QStyle::CE_ProgressBar, option);
}

}  // namespace ziriri
