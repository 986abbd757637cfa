#pragma once

#include "Brindes.h"
#include "DataSet.h"
#include "MesesBrindes.h"
#include "UnitBase.h"

#include <memory>

class QChartView;
class Tdme;
namespace Ui {
class TFormBrindes;
}

// The representative's monthly gift projection: registration on "Cadastro", the balance
// of a month on "Consulta".
class TFormBrindes : public TFormBase {
    Q_OBJECT
public:
    TFormBrindes(Tdme& modulo, int codigoRep, QWidget* parent = nullptr);
    ~TFormBrindes() override;

    void ConsultaBrindesGravados();
    void ConsultaProdutoBrinde();
    void AbrePesquisaProduto();
    void PesquisaProduto();
    void SelecionaProduto();
    void FechaPesquisa();
    void GravarBrindes();
    void ExcluiBrinde();
    void ConsultaBrindesRealizados();
    // Page "Consulta" with the balance of the month chosen there.
    void MostraConsulta();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void liga();
    void mostraRotulos(bool visiveis);
    // The chart's bars: the selected row's gift, or every active gift with no row selected.
    void desenhaGrafico();
    void consultaGrafico(int periodo);
    void foca(const QString& controle);

    std::unique_ptr<Ui::TFormBrindes> ui;
    Tdme& m_modulo;
    TBrindes m_brindes;
    DataSource m_fonteGravados;
    DataSource m_fonteProdutos;
    DataSource m_fonteProjecao;
    TMesesBrindes m_meses;
    QChartView* m_grafico = nullptr;
    bool m_anoAlterado = false;
    bool m_anoConsultaAlterado = false;
};
