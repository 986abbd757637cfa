/*
 * Blocks in a local event loop until the reply finishes or the optional timer aborts it, and holds
 * off user input meanwhile.
 */
#include "Rede.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>

bool EsperaResposta(QNetworkReply* reply, int limiteMs)
{
    // A reply that has already finished skips the loop and counts as not timed out.
    if (reply->isFinished())
        return false;
    QEventLoop espera;
    QTimer limite;
    limite.setSingleShot(true);
    bool expirou = false;
    QObject::connect(&limite, &QTimer::timeout, &espera, [&] {
        expirou = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    if (limiteMs >= 0)
        limite.start(limiteMs);
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    return expirou;
}
