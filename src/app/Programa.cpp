/*
 * Builds the program's data modules and long-lived windows, publishes them through global pointers
 * and registers every screen in the menu.
 */
#include "Programa.h"

#include "Telas.h"

Programa::Programa(const QString& pasta)
    : menu(dataModule.MyConnection1, backOffice.ConExt),
      login(menu, dataModule.MyConnection1, pasta, &menu),
      consultaProduto(dataModule.MyConnection1),
      consultaCliente(dataModule.MyConnection1)
{
    dm = &dataModule;
    dme = &backOffice;
    FormMenu = &menu;
    menu.setFormLogin(&login);
    FormConsultaProduto = &consultaProduto;
    FormConsultaCliente = &consultaCliente;
    RegistraTelas(menu);
}

// Runs after the members declared later are destroyed, so the pointers are cleared last.
Programa::Globais::~Globais()
{
    FormConsultaCliente = nullptr;
    FormConsultaProduto = nullptr;
    dme = nullptr;
    dm = nullptr;
}

void Programa::Inicia() { menu.showMaximized(); }
