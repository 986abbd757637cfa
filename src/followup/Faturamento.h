#pragma once

#include "Verificacao.h"
#include "DataSet.h"
#include "Relatorio.h"
#include "UdmE.h"

#include <QDate>
#include <QString>

#include <functional>

// The period check: refused when the final date is before the initial one (by calendar
// day) or when the period crosses from 2023 into 2024; otherwise `sistema` is the source
// of both years (up to 2023 the old system, from 2024 the ERP).
TVerificacao ValidaPeriodo(const QDate& inicial, const QDate& final_, TVerSistema& sistema);
// The customer-year check: year first, then code, each a positive integer; `sistema` is
// the source of the year.
TVerificacao ValidaCamposCliente(const QString& codigo, const QString& ano, TVerSistema& sistema);

// Billing history of one representative: the invoices of a period with their total and
// commission instalments, one customer's invoices of a year with their total, the mirror of
// one invoice. Each query leaves the selector at the ERP; the instalments and the mirror are
// read from the source their list came from.
class TFaturamento {
public:
    static const QString sqlListaErp;
    static const QString sqlTotalErp;
    static const QString sqlMesesErp;
    static const QString sqlMesesCaixa;
    static const QString sqlComissoesErp;
    static const QString sqlListaCaixa;
    static const QString sqlTotalCaixa;
    static const QString sqlComissoesCaixa;
    static const QString sqlDonoCliente;
    static const QString sqlClienteErp;
    static const QString sqlClienteTotalErp;
    static const QString sqlClienteCaixa;
    static const QString sqlClienteTotalCaixa;
    static const QString sqlItensErp;
    static const QString sqlItensCaixa;

    TFaturamento(Tdme& modulo, Database& principal, int representante);

    Query lista;      // invoices of the period
    Query comissoes;  // instalments of every listed invoice, filtered to the current one
    Query cliente;    // one customer's invoices of a year
    Query itens;      // items of the mirrored invoice
    double total = 0;
    double totalCliente = 0;
    // The period total month by month, every month from the initial date's to the final
    // date's (empty months 0), summed as the total is: the bars add up to it.
    QList<QPair<QDate, double>> totalPorMes;

    // False with `falha` set when the period is refused or the back office cannot be
    // reached (lists kept); statement errors throw DbError.
    bool ConsultaFaturamento(const QDate& inicial, const QDate& final_, TVerificacao& falha);
    // Shows the instalments of the current invoice of the period list (no statement).
    void ConsultaComissaoNF();
    // The ownership check on the main connection comes before anything else.
    bool ConsultaFaturamentoCliente(const QString& codigo, const QString& ano, TVerificacao& falha);
    // The mirror of the current invoice of the customer-year list; false with `falha` set
    // when there is nothing to print or the back office cannot be reached.
    bool ImprimeEspelhoNF(bool imprimirDesconto, const QString& logotipo, TRelatorioImpresso& relatorio,
                          TVerificacao& falha);
    // The period list as a spreadsheet; throws PlanilhaError.
    void GeraExcelFaturamento(const QString& arquivo) const;

private:
    // Runs `comandos` on the back office of `sistema`; false with `falha` set when it cannot
    // be reached.
    bool executa(TVerSistema sistema, TVerificacao& falha, const std::function<void(Database& db, bool erp)>& comandos);

    Tdme& m_modulo;
    Database& m_principal;
    int m_representante;
    TVerSistema m_fonteCliente = TVerSistema::vsErpVortan;  // source of the customer-year list
};
