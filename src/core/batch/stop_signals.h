// SIGINT and SIGTERM turned into a Qt signal on the event loop, so that a
// batch stops its running conversion cleanly instead of dying mid-write.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace vexo {

class StopSignals : public QObject
{
    Q_OBJECT
public:
    // Catches SIGINT and SIGTERM until destroyed; only one may exist.
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;

    // The last signal caught, at once, before stopRequested has been
    // delivered; 0 while none came.
    static int lastCaught();

signals:
    // The signal's number, once for each signal that arrives.
    void stopRequested(int signal);

private:
    void onReadable();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace vexo
