#include "Telas.h"

#include "UnitMenu.h"

void RegistraTelas(TFormMenu& menu)
{
    // One line per screen, as its folder delivers it, for example:
    //   menu.registraTela("TFormPedido", [](QWidget* p) { return new TFormPedido(p); });
    // Menu items of screens not registered here stay disabled.
    (void)menu;
}
