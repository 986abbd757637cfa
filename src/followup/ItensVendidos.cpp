/*
 * Reads product groups, checks a customer's name and lists sold items from whichever system the
 * module's selector names, with each public read first making sure the second connection is open
 * through ConectaFonte. Groups are cached together with the source they were read from, so
 * changing the selector rereads them. The items statement is assembled from a system-specific view
 * plus an optional customer condition.
 */
#include "ItensVendidos.h"

#include "FonteDados.h"

const QString TItensVendidos::sqlGruposErp =
    QStringLiteral(" SELECT Id AS CODIGO, Grupo AS PRODUTO FROM GrupoProduto a ORDER BY Grupo");
const QString TItensVendidos::sqlGruposCaixa =
    QStringLiteral("SELECT CODIGO, PRODUTO FROM grupo_produtos a ORDER BY PRODUTO");
const QString TItensVendidos::sqlClienteErp = QStringLiteral(
    " SELECT b.Nome AS razao_social FROM PessoaConfiguracao a  INNER JOIN Pessoa b ON a.fk_Pessoa_id = b.ID  "
    "WHERE b.ID = :x AND a.fk_PessoaRepresentante_id = :i");
const QString TItensVendidos::sqlClienteCaixa = QStringLiteral(
    " SELECT razao_social FROM cliente a  WHERE a.id = :x AND a.codigo_representante = :i");

namespace {
bool erp(TVerSistema s) { return s == TVerSistema::vsErpVortan; }
}  // namespace

TItensVendidos::TItensVendidos()
{
    itens.AfterOpen = [](DataSet& ds) { FormataCamposReais(ds); };
}

QString TItensVendidos::RetornaSQLGrupos(TVerSistema sistema) { return erp(sistema) ? sqlGruposErp : sqlGruposCaixa; }

QString TItensVendidos::RetornaSQLCliente(TVerSistema sistema) { return erp(sistema) ? sqlClienteErp : sqlClienteCaixa; }

QString TItensVendidos::RetornaSQLItensVendidos(TVerSistema sistema, bool porCliente)
{
    // The two systems expose the items through different views but filter them with the same
    // column names.
    const QString cabeca = erp(sistema) ? QStringLiteral(" SELECT * FROM viewSisRepFaturamentoItens a  WHERE ")
                                        : QStringLiteral(" SELECT * FROM vVortanFaturamentoItens a  WHERE ");
    // With porCliente, for example, the ERP text becomes "... WHERE a.IdCliente = :i AND  a.DATA
    // BETWEEN :di and :df  AND a.IdGrupo = :x and IdRep = :r".
    return cabeca + (porCliente ? QStringLiteral("a.IdCliente = :i AND ") : QString())
           + QStringLiteral(" a.DATA BETWEEN :di and :df ") + QStringLiteral(" AND a.IdGrupo = :x and IdRep = :r");
}

bool TItensVendidos::CarregaGrupos(Tdme& modulo, QString& erro)
{
    if (!ConectaFonte(modulo, modulo.VerSistema, erro))
        return false;
    // A cached list is reused only when it was read from the current system.
    if (m_gruposLidos && m_fonteGrupos == modulo.VerSistema)
        return true;
    grupos.Abre(modulo.ConExt, RetornaSQLGrupos(modulo.VerSistema));
    m_gruposLidos = true;
    m_fonteGrupos = modulo.VerSistema;
    return true;
}

bool TItensVendidos::ConsultaNomeCliente(Tdme& modulo, int codigoRep, const QString& codigo, QString& nome,
                                         QString& erro)
{
    nome.clear();
    if (!ConectaFonte(modulo, modulo.VerSistema, erro))
        return false;
    bool ok = false;
    // A code that is not a number is looked up as 0.
    const int id = codigo.trimmed().toInt(&ok);
    QSqlQuery q = modulo.ConExt.query(RetornaSQLCliente(modulo.VerSistema),
                                      {{QStringLiteral("i"), codigoRep}, {QStringLiteral("x"), ok ? id : 0}});
    // Exactly one row names the customer.
    if (q.next()) {
        const QString achado = q.value(0).toString();
        // A second matching row leaves the name empty, the same as no match.
        if (!q.next())
            nome = achado;
    }
    return true;
}

TVerificacao TItensVendidos::ValidaCliente(const Filtro& f)
{
    if (f.porCliente && f.cliente.isEmpty())
        return {QStringLiteral("Cliente não foi selecionado, impossível prosseguir!"), QStringLiteral("EdCodigoCliente")};
    return {};
}

bool TItensVendidos::ConsultaItensVendidos(Tdme& modulo, int codigoRep, const Filtro& f, QString& erro)
{
    // This also connects, so the items below can use ConExt directly.
    if (!CarregaGrupos(modulo, erro))
        return false;
    SqlParams p{{QStringLiteral("di"), f.inicio},
                {QStringLiteral("df"), f.fim},
                {QStringLiteral("x"), f.grupo},
                {QStringLiteral("r"), codigoRep}};
    // :i is bound only when the statement contains the customer condition.
    if (f.porCliente)
        p.insert(QStringLiteral("i"), f.codigoCliente);
    itens.Abre(modulo.ConExt, RetornaSQLItensVendidos(modulo.VerSistema, f.porCliente), p);
    return true;
}

double TItensVendidos::Quantidade() const
{
    double soma = 0;
    // Sums the listed rows; an empty or unopened list gives 0.
    for (int r = 0; r < itens.RecordCount(); ++r)
        soma += itens.Value(r, QStringLiteral("Quantidade")).toDouble();
    return soma;
}
