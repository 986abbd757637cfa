/*
 * Opens the second connection on `sistema`, connecting only when it is closed.
 */
#include "FonteDados.h"

bool ConectaFonte(Tdme& modulo, TVerSistema sistema, QString& erro)
{
    if (!modulo.GaranteSistema(sistema, erro))
        return false;
    return modulo.ConExt.isOpen() || modulo.TryConnectDB(erro, 1);
}
