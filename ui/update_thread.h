// The update page's worker. The driver carries no firmware for the device,
// so a run sends nothing and says so.
#pragma once

#include <QString>
#include <QThread>

namespace ziriri {

class UpdateThread : public QThread {
    Q_OBJECT

public:
    explicit UpdateThread(QObject* parent = nullptr);
    ~UpdateThread() override;

signals:
    void log(const QString& text);
    void set_progress(int ile, int max);
    void error(int err);

protected:
    void run() override;
};

}  // namespace ziriri
