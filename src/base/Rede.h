#pragma once

class QNetworkReply;

// Waits for the reply without taking the user's input meanwhile. With a limit in
// milliseconds the request is aborted when it runs out; returns whether it did.
bool EsperaResposta(QNetworkReply* reply, int limiteMs = -1);
