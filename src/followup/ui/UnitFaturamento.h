#pragma once

#include "DataSet.h"
#include "Faturamento.h"
#include "UnitBase.h"

#include <memory>

class Database;
class QChartView;
namespace Ui {
class TFormFaturamento;
}

// Billing history: the invoices of a period with their instalments, one customer's invoices
// of a year and the mirror of one invoice.
class TFormFaturamento : public TFormBase {
    Q_OBJECT
public:
    TFormFaturamento(Tdme& modulo, Database& principal, int codigoRep, QWidget* parent = nullptr);
    ~TFormFaturamento() override;

    bool ConsultaFaturamento();
    void ConsultaFaturamentoCliente();
    // The spreadsheet written by "Gerar Excel" (empty when none); tests choose the file.
    QString GeraExcelFaturamento(const QString& arquivo = {});
    // The mirror "Imprimir" previews; a report without title when there is nothing to print.
    TRelatorioImpresso RLReport1();

    TFaturamento& faturamento() { return m_faturamento; }

private:
    void mostraFalha(const TVerificacao& falha);
    void mostraObservacoes();

    std::unique_ptr<Ui::TFormFaturamento> ui;
    TFaturamento m_faturamento;
    DataSource m_fonteLista, m_fonteComissoes, m_fonteCliente;
    QChartView* m_grafico = nullptr;
};
