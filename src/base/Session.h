#pragma once

#include <QSqlRecord>
#include <QString>

// Who is logged in and with which permissions. The main menu is this session (its
// public fields); plain classes receive it or read `sessao` without any widget.
// Empty until the login succeeds; never cleared afterwards.
struct Sessao {
    int codigoRep = 0;

    // "S" / "N"
    QString LibPedidoBonificado;
    QString LibId;
    QString LibPreco;
    QString LibVendeFracao;
    QString LibDesconto;
    QString calculaVerba;
    QString filialSP;
    QString filialRJ;

    QString UFRep;

    double PorcPromotor = 0;
    double PorcComissaoSubordinada = 0;
    double ManterPorcentagemFrete = 0;
    double PedidoMinimo = 0;

    // 0 / 1
    int PermiteIsentarCustoPromotor = 0;
    int PermiteFreteFobCliente = 0;
    int ValidaClienteEstadoTabelaPreco = 0;
    int GeraTabelaZFM = 0;

    QString casasDecimais;
    int banco_consultas = 0;

    // Kept by the login besides the fields above.
    int filialSPPrecoDiferente = 0;
    QString versaoAtual;

    // The representative's whole row of `representante` as read at login; screens read
    // further columns from it (libera_id, lib_pedido_bonificado, ...).
    QSqlRecord tbRep;

    bool logado() const { return codigoRep > 0; }
};

// The running program's session (the main menu); null before the main menu exists.
extern Sessao* sessao;
