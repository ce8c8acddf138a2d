#include "ui/tab_about.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace ziriri {

namespace {

const QString kWebAddress = QStringLiteral(ZIRIRI_WEB_ADDRESS);
const QString kSupportAddress = QStringLiteral(ZIRIRI_SUPPORT_ADDRESS);

QString credits()
{
    // The version is the toolkit the program runs with, not the one it was built against.
    return QCoreApplication::translate("TabAbout",
                                       "* Squirrel 3.1 stable, the scripting language by Alberto Demichelis\n") +
           QCoreApplication::translate("TabAbout",
                                       "  The interpreter in this program is its own implementation of it.\n\n") +
           QCoreApplication::translate("TabAbout", "* Qt ") + QString::fromLatin1(qVersion()) +
           QCoreApplication::translate("TabAbout",
                                       ", Copyright (C) The Qt Company Ltd. and other contributors\n"
                                       "  The Qt Company");
}

QString link(const QString& target, const QString& text)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), text.toHtmlEscaped());
}

}  // namespace

TabAbout::TabAbout(const QFileInfo&, QWidget* parent) : QWidget(parent)
{
    pageLayout = new QVBoxLayout(this);
    setWindowTitle(QCoreApplication::translate("TabAbout", "About"));
    groupBox = new QGroupBox(QCoreApplication::translate("TabAbout", "Vorna Cartridge Driver/Ziriri"), this);
    groupLayout = new QVBoxLayout(groupBox);

    auto* creditsLabel = new QLabel(credits(), groupBox);
    groupLayout->addWidget(creditsLabel);
    productLabel = new QLabel(QCoreApplication::translate("TabAbout", "FC Cartridge Ziriri"), groupBox);
    groupLayout->addWidget(productLabel);
    noticeLabel = new QLabel(
        QCoreApplication::translate("TabAbout", "Copyright (C) the FC Cartridge Ziriri developers. All rights reserved."),
        groupBox);
    groupLayout->addWidget(noticeLabel);
    // A build without the maker's addresses shows neither line.
    webLabel = new QLabel(QCoreApplication::translate("TabAbout", "Web site: ") + link(kWebAddress, kWebAddress),
                          groupBox);
    webLabel->setTextFormat(Qt::RichText);
    webLabel->setOpenExternalLinks(true);
    webLabel->setVisible(!kWebAddress.isEmpty());
    groupLayout->addWidget(webLabel);
    auto* emailLabel = new QLabel(QCoreApplication::translate("TabAbout", "Email: ") +
                                      link(QStringLiteral("mailto:") + kSupportAddress, kSupportAddress),
                                  groupBox);
    emailLabel->setTextFormat(Qt::RichText);
    emailLabel->setOpenExternalLinks(true);
    emailLabel->setVisible(!kSupportAddress.isEmpty());
    groupLayout->addWidget(emailLabel);
    descriptionLabel = new QLabel(
        QCoreApplication::translate("TabAbout",
                                    "This program and device, called set, enables to:\n"
                                    "- make game backups from owned cartridges and play them on PC,\n"
                                    "- transfer game saves between cartridge and PC,\n"
                                    "- test written by yourself games directly on console \n"
                                    "  (rewritable cartridge required).\n"),
        groupBox);
    groupLayout->addWidget(descriptionLabel);

    pageLayout->addWidget(groupBox);
}

}  // namespace ziriri
