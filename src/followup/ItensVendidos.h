#pragma once

#include "DataSet.h"
#include "UdmE.h"
#include "Verificacao.h"

#include <QDate>
#include <QString>
#include <QVariant>

class Tdme;

// The invoiced items of one product group in a period, for one of the representative's
// customers or for all of them, from the system the second connection's selector names.
class TItensVendidos {
public:
    static const QString sqlGruposErp;
    static const QString sqlGruposCaixa;
    static const QString sqlClienteErp;
    static const QString sqlClienteCaixa;

    static QString RetornaSQLGrupos(TVerSistema sistema);
    static QString RetornaSQLCliente(TVerSistema sistema);
    static QString RetornaSQLItensVendidos(TVerSistema sistema, bool porCliente);

    struct Filtro {
        bool porCliente = true;
        QString codigoCliente;  // EdCodigoCliente, used when porCliente
        QString cliente;        // EdCliente: filled once the customer was checked
        QDate inicio;
        QDate fim;
        QVariant grupo;  // CODIGO of the chosen group
    };

    TItensVendidos();

    Query grupos;  // CODIGO, PRODUTO
    Query itens;

    // Connects and reads the groups of the current system, unless they are already read
    // from it (once per screen opening).
    bool CarregaGrupos(Tdme& modulo, QString& erro);

    // The customer's name when `codigo` is one of the representative's customers; empty
    // when not. False only when the connection failed (`erro` says why).
    bool ConsultaNomeCliente(Tdme& modulo, int codigoRep, const QString& codigo, QString& nome, QString& erro);

    // "Filtrar por Cliente" needs a checked customer.
    static TVerificacao ValidaCliente(const Filtro& f);

    // The items of the filter (ValidaCliente has passed). On a failed connection the list
    // is kept and `erro` says why.
    bool ConsultaItensVendidos(Tdme& modulo, int codigoRep, const Filtro& f, QString& erro);

    // Sum of `Quantidade` over the listed rows ("Quantidade").
    double Quantidade() const;

private:
    bool m_gruposLidos = false;
    TVerSistema m_fonteGrupos = TVerSistema::vsErpVortan;
};
