#pragma once

#include "Udm.h"
#include "UdmE.h"
#include "UnitConsultaCliente.h"
#include "UnitConsultaProduto.h"
#include "UnitLogin.h"
#include "UnitMenu.h"

#include <QString>

// The program's data modules and the windows that live for the whole run, built in the
// start-up order (data modules, main menu, login, the two lookups) with every screen
// registered in the menu; the program and its tests start through here.
class Programa {
public:
    // pasta: the executable's folder, where the login keeps "Usuario.txt" and "Config.ini".
    explicit Programa(const QString& pasta);
    Programa(const Programa&) = delete;
    Programa& operator=(const Programa&) = delete;

    // Shows the main menu, which asks for the login once it is on screen.
    void Inicia();

private:
    // Clears the program-wide pointers once every window and data module is gone.
    struct Globais {
        ~Globais();
    } m_globais;

public:
    Tdm dataModule;
    Tdme backOffice;
    TFormMenu menu;
    TFormLogin login;
    // Declared after the menu: a lookup may live inside a screen the menu owns, so it goes first.
    TFormConsultaProduto consultaProduto;
    TFormConsultaCliente consultaCliente;
};
