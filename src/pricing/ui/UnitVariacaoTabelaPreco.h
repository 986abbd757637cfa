#pragma once

#include "DataSet.h"
#include "UnitBase.h"

#include <memory>

class Database;
class Tdme;
class QMenu;
struct Sessao;
namespace Ui {
class TFormVariacaoTabelaPrecos;
}

// "Variação Tabela Preços": the new price of every product of a list as a percentage of
// its price in an older version, for one level, coloured by the direction of the change.
class TFormVariacaoTabelaPrecos : public TFormBase {
    Q_OBJECT
public:
    TFormVariacaoTabelaPrecos(Database& db, Tdme& modulo, const Sessao& sessao, QWidget* parent = nullptr);
    ~TFormVariacaoTabelaPrecos() override;

    // The columns of the chosen level.
    QString aComissao = QStringLiteral("C1");
    QString aLucro = QStringLiteral("L1");

    // Colours of a row by its Variacao: dark green on light green below 100, blue on light
    // blue above; the view's own at 100 and without a Variacao.
    static CellColours Cores(const QVariant& variacao);

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void CalculaVariacao();
    void habilitaCalcular();
    void emExecucao(bool sim);

    std::unique_ptr<Ui::TFormVariacaoTabelaPrecos> ui;
    Database& m_db;
    Tdme& m_modulo;
    const Sessao& m_sessao;
    bool m_executando = false;
    int m_nivel = 1;
    QMenu* m_popup = nullptr;
    Query m_tbTabelas;
    Query m_tbVersoesAntigas;
    Query m_tbVersoesNovas;
    Query m_tbTabela;
    DataSource m_dsTabelas;
    DataSource m_dsVersoesAntigas;
    DataSource m_dsVersoesNovas;
    DataSource m_dsTabela;
};
