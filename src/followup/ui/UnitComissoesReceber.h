#pragma once

#include "ComissoesReceber.h"
#include "DataSet.h"
#include "UnitBase.h"

#include <memory>

class QAction;
class QChartView;
class Tdme;
namespace Ui {
class TFormComissoesReceber;
}

// Commissions to receive: the release pass, the instalments due up to a date and their totals.
class TFormComissoesReceber : public TFormBase {
    Q_OBJECT
public:
    TFormComissoesReceber(Tdme& modulo, int codigoRep, QWidget* parent = nullptr);
    ~TFormComissoesReceber() override;

    void ConsultaComissoes();
    void ConsultaComissoesCliente();
    QAction* ExportarExcel1() const { return m_exportar; }

protected:
    void showEvent(QShowEvent* e) override;
    void mostraErroAcao(const QString& texto) override;

private:
    // Runs a pass on the ERP and shows its totals and messages.
    void executa(const std::function<void()>& passo);
    void desenhaGrafico();

    std::unique_ptr<Ui::TFormComissoesReceber> ui;
    Tdme& m_modulo;
    TComissoesReceber m_comissoes;
    DataSource m_fonte;
    QAction* m_exportar = nullptr;
    QChartView* m_grafico = nullptr;
};
