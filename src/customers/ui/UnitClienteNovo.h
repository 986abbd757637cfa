#pragma once

#include "CadastroCliente.h"
#include "DataSet.h"
#include "Database.h"
#include "Messages.h"
#include "Relatorio.h"
#include "UnitBase.h"

#include <QString>

#include <functional>
#include <memory>

namespace Ui {
class TFormClienteNovo;
}
class QLineEdit;

// Registration of new customers from their CNPJ, and the list of the customers the
// representative registered himself.
class TFormClienteNovo : public TFormBase {
    Q_OBJECT
public:
    // Works for the logged-in representative (sessao).
    explicit TFormClienteNovo(Database& db, QWidget* parent = nullptr);
    ~TFormClienteNovo() override;

    // Municipality of the customer being entered (IBGE code); a save needs it above 0.
    qint64 CodigoMunicipio = 0;
    // Id of the chosen state, as decimal text; the city search filters by it.
    QString IdEstado;

    // The report of the representative's established customers ("Imprimir").
    TRelatorioImpresso RLReport1;
    // Shows a filled report; the program installs the preview, tests record the call.
    std::function<void(TRelatorioImpresso&)> mostraRelatorio;
    // Where "Exportar" writes the spreadsheet; empty = a new file in the temporary folder.
    QString arquivoExportacao;

    void FormActivate();
    void ConsultaClientesNovos();
    void LimpaCampos();
    void ExcluiCliente();
    void ImprimeClientes();
    void ExportaClientes();
    void EdCnpjExit();
    void ConsultaCNPJ(const QString& cnpj);
    void CarregaEstadoPadrao();
    void DbEstadoExit();
    void EdConsultaCidadeExit();
    void SelecionaCidade();
    void btnGravarClick();
    void GravaCliente();

    // The state shown in DbEstado: id (0 = none) and abbreviation.
    int estadoSelecionado() const;
    QString siglaSelecionada() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mostraErroAcao(const QString& texto) override;

private:
    void monta();
    void foco(QWidget* w);
    // Shows a failed check and focuses its control; true when it failed.
    bool avisa(const TVerificacao& v, const QString& titulo = QStringLiteral("Atenção"), MsgIcon icone = MsgIcon::None);
    CadastroClienteNovo cadastro() const;
    FichaClienteNovo ficha() const;
    void carregaEstados();
    void selecionaEstado(int id);
    void mostraPagina(QWidget* pagina);
    int codigoRep() const;

    std::unique_ptr<Ui::TFormClienteNovo> ui;
    Database& m_db;
    Query m_clientesNovos;  // DBGrid1
    DataSource m_fonteClientesNovos{&m_clientesNovos};
    Query m_cidades;  // DBGrid2
    DataSource m_fonteCidades{&m_cidades};
};
