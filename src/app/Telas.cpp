#include "Telas.h"

#include "Udm.h"
#include "UnitClienteNovo.h"
#include "UnitMenu.h"

void RegistraTelas(TFormMenu& menu)
{
    // Menu items of screens not registered here stay disabled.
    menu.registraTela(QStringLiteral("TFormClienteNovo"),
                      [](QWidget* p) { return new TFormClienteNovo(dm->MyConnection1, p); });
}
