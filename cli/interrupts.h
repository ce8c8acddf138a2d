// Ctrl-C for the command line: the first asks the job to stop, the second
// (or SIGTERM) stops device work between command batches, a third leaves at once.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace ziriri {

class InterruptWatch : public QObject {
    Q_OBJECT

public:
    // Installs the handlers for the life of the process; call once.
    explicit InterruptWatch(QObject* parent = nullptr);

signals:
    void cancelRequested();
    void abortRequested();

private slots:
    void signalArrived();

private:
    QSocketNotifier* notifier_ = nullptr;
    int seen_ = 0;
};

}  // namespace ziriri
