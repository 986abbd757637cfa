#include "Telas.h"

#include "Udm.h"
#include "UnitClienteNovo.h"
#include "UnitMenu.h"
#include "UnitPedido.h"

void RegistraTelas(TFormMenu& menu)
{
    // Menu items of screens not registered here stay disabled.
    menu.registraTela(QStringLiteral("TFormClienteNovo"),
                      [](QWidget* p) { return new TFormClienteNovo(dm->MyConnection1, p); });
    menu.registraTela(QStringLiteral("TFormPedido"),
                      [&menu](QWidget* p) { return new TFormPedido(dm->MyConnection1, menu, p); });
}
