// Stop signals as an ordinary event of the message loop, so that the window and the batch end
// the way they do when asked in their own ways: the job stopped, nothing left behind.
#pragma once

#include "common/signal_watch.h"

#include <QObject>
#include <optional>

class QSocketNotifier;

namespace vexo {

class SignalNotifier : public QObject
{
    Q_OBJECT
public:
    explicit SignalNotifier(QObject *parent = nullptr);
    ~SignalNotifier() override;

    // Catches the `watched` signals from now on; on failure they keep their actions.
    [[nodiscard]] std::optional<SignalWatch::Failure> start(const std::vector<int> &watched,
                                                            const SignalWatch::Options &options);
    // The first signal that came, or 0; known at once, before received() is delivered.
    int firstSignal() const { return m_watch.firstSignal(); }

signals:
    // From the message loop once signals have come, with the first of them.
    void received(int firstSignal);

private:
    SignalWatch m_watch;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace vexo
