#pragma once

#include "UdmE.h"

#include <QString>

// Leaves the second connection open on `sistema`: no connect when it already is, one
// otherwise. On failure `erro` holds TryConnectDB's text.
bool ConectaFonte(Tdme& modulo, TVerSistema sistema, QString& erro);
