// The about page: product, credits, rights notice, contact links and what
// the program and device are for.
#pragma once

#include <QWidget>

class QFileInfo;
class QGroupBox;
class QLabel;
class QVBoxLayout;

namespace ziriri {

class TabAbout : public QWidget {
    Q_OBJECT

public:
    // The file information from the command line is accepted but not shown.
    explicit TabAbout(const QFileInfo& fileInfo, QWidget* parent = nullptr);

protected:
    QVBoxLayout* pageLayout;
    QGroupBox* groupBox;
    QLabel* productLabel;
    QLabel* noticeLabel;
    QLabel* descriptionLabel;
    QLabel* webLabel;
    QVBoxLayout* groupLayout;
};

}  // namespace ziriri
