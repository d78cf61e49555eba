/*
 * Bridges SignalWatch to the message loop: once the watch has started, a notifier on its wake
 * descriptor drains it and emits the first signal.
 */
#include "core/platform/signal_notifier.h"

#include <QSocketNotifier>

namespace vexo {

SignalNotifier::SignalNotifier(QObject *parent) : QObject(parent) {}

// The notifier goes before the watch closes the pipe it watches.
SignalNotifier::~SignalNotifier()
{
    delete m_notifier;
}

std::optional<SignalWatch::Failure> SignalNotifier::start(const std::vector<int> &watched,
                                                          const SignalWatch::Options &options)
{
    // On failure no notifier is made, so received() never fires.
    if (auto failure = m_watch.start(watched, options))
        return failure;
    m_notifier = new QSocketNotifier(m_watch.wakeFd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        // Drained before emitting, so wake bytes left unread do not wake the notifier again.
        m_watch.drain();
        emit received(m_watch.firstSignal());
    });
    return std::nullopt;
}

} // namespace vexo
