#pragma once

#include "DataSet.h"
#include "GeraTabela.h"
#include "UnitBase.h"

#include <memory>

class Database;
class Tdme;
struct Sessao;
namespace Ui {
class TFormTabelaPreco;
}

// "Tabela de Preço": generates the representative's price list into TempTabela with his
// percentages and optional special conditions of one customer, and exports it as a
// report preview, a spreadsheet or a CSV file.
class TFormTabelaPreco : public TFormBase {
    Q_OBJECT
public:
    TFormTabelaPreco(Database& db, Tdme& modulo, const Sessao& sessao, QWidget* parent = nullptr);
    ~TFormTabelaPreco() override;

    int cdTabela = 0;
    int versao() const { return m_versao; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void FormActivate();
    void CondicoesEspeciais(double Acrescimo, double Desconto);
    void InvalidaTabela();
    void CarregaTempTabela();
    void BitBtn1Click();
    void opcaoMudou();
    // Options, "Consultar" and exit are off while a list is generated.
    void emExecucao(bool sim);
    OpcoesTabela opcoes() const;

    std::unique_ptr<Ui::TFormTabelaPreco> ui;
    Database& m_db;
    Tdme& m_modulo;
    const Sessao& m_sessao;
    TCE m_ce;
    int m_versao = 0;
    double m_descontoCliente = 0;
    bool m_executando = false;
    Query m_tbTabelaRelRep;
    Query m_tbClientesRedFrete;
    Query m_tbTempTabela;
    DataSource m_dsTabelas;
    DataSource m_dsFretes;
    DataSource m_dsTempTabela;
};
