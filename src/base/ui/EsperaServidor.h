#pragma once

#include "MariaWait.h"

// How the GUI thread waits for the server: the event loop runs, so the windows repaint and
// timers fire, while the user's input is dropped. After a second a modal "Aguardando o
// servidor…" (objectName "EsperaServidor") names what is waited for and the seconds gone,
// with "Cancelar" (`btnCancelarEspera`), which ends the wait as a lost connection.
int EsperaServidor(const MariaWaitRequest& pedido);

// Every connection of the calling thread (the GUI thread) waits through EsperaServidor from
// now on; connections of other threads keep the blocking wait.
void InstalaEsperaServidor();
// Back to the blocking wait on the calling thread.
void RemoveEsperaServidor();
