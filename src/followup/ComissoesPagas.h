#pragma once

#include "DataSet.h"
#include "Relatorio.h"

#include <QDate>
#include <QString>

class Tdme;

// Commissions paid to one representative: by the date of the payment batch, by customer
// (both on the source the selector names) or by invoice number (ERP only), with the total
// commission and the printed list.
class TComissoesPagas {
public:
    static const QString sqlPeriodoErp;
    static const QString sqlPeriodoTotalErp;
    static const QString sqlPeriodoCaixa;
    static const QString sqlPeriodoTotalCaixa;
    static const QString sqlClienteErp;
    static const QString sqlClienteTotalErp;
    static const QString sqlClienteCaixa;
    static const QString sqlClienteTotalCaixa;
    static const QString sqlNota;

    TComissoesPagas(Tdme& modulo, int representante);

    // The period's ERP list also carries its batch's date as LOTE, the date the period picks.
    Query lista;
    double total = 0;

    // False with `erro` set when the back office cannot be reached (the list kept, the
    // total zero); statement errors throw DbError.
    bool ConsultaComissoesPagas(const QDate& inicial, const QDate& final_, QString& erro);
    bool ConsultaComissoesPagasCliente(const QString& codigo, QString& erro);
    bool ConsultaNF(const QString& nf, QString& erro);

    // "Relatório de Comissão Pagas" of the rows listed; after an invoice search the
    // customer columns stay blank.
    TRelatorioImpresso Relatorio(const QString& logotipo) const;

private:
    bool abre(bool erpSomente, const QString& sqlErp, const QString& sqlCaixa, const QString& totalErp,
              const QString& totalCaixa, const SqlParams& p, QString& erro);

    Tdme& m_modulo;
    int m_representante;
};
