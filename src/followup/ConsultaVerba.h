#pragma once

#include "DataSet.h"
#include "Relatorio.h"

#include <QDate>
#include <QString>

class Tdme;

// The representative's allowance on the ERP: the balances of a period, up to today and with
// the movements scheduled for later, and the movements of the period.
class TConsultaVerba {
public:
    // The balances in one statement: each sums the active movements of its own range.
    static const QString sqlSaldos;
    static const QString sqlMovimentos;

    TConsultaVerba();

    Query movimentos;
    double saldoPeriodo = 0;    // "Saldo Período"
    double saldoHoje = 0;       // "Saldo Atual"
    double saldoAgendados = 0;  // "Saldo Futuro (Agendados) "
    double saldoAnterior = 0;   // before the period's first day

    // Refuses a period across two years (the general message), then reads the balances and
    // movements. False when refused or when the connection failed (`erro` then says why);
    // the previous result is kept either way. Statement errors throw DbError.
    bool ConsultaVerbas(Tdme& modulo, int codigoRep, const QDate& inicio, const QDate& fim, const QDate& hoje,
                        QString& erro);

    // The listed movements as a new spreadsheet at `arquivo`; throws PlanilhaError.
    void GeraExcelVerba(const QString& arquivo) const;

    // The landscape report of the listed movements.
    TRelatorioImpresso Relatorio(const QString& logotipo) const;
};
