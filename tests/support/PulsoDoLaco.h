#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// Beats on the event loop of the thread it lives on every `intervaloMs` and keeps the longest
// gap between two beats: how long the window could neither repaint nor run a timer.
class PulsoDoLaco : public QObject {
public:
    explicit PulsoDoLaco(int intervaloMs = 5)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] { bate(); });
        m_timer.start(intervaloMs);
        zera();
    }
    // Counts from now.
    void zera()
    {
        m_relogio.start();
        m_ultimo = 0;
        m_maior = 0;
    }
    // The longest gap so far, the one still open included (ms).
    qint64 maiorIntervalo()
    {
        bate();
        return m_maior;
    }
    int batidas() const { return m_batidas; }

private:
    void bate()
    {
        const qint64 agora = m_relogio.elapsed();
        m_maior = std::max(m_maior, agora - m_ultimo);
        m_ultimo = agora;
        ++m_batidas;
    }

    QTimer m_timer;
    QElapsedTimer m_relogio;
    qint64 m_ultimo = 0;
    qint64 m_maior = 0;
    int m_batidas = 0;
};
