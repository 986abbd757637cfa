/*
 * Holds the login's SQL and runs it through TLogin on the Database it references. Every read of
 * representante uses the same column list, which leaves out senha, so all the records share one
 * layout. The password is never compared here; the e-mail and hash are bound as parameters, and
 * the server function confere_senha decides. CarregaSessao then copies a chosen record, together
 * with the answer of TemTransportadora, into the Sessao.
 */
#include "Login.h"

namespace {
// Every column but `senha`, which the client's account may not read: the hash is checked by
// the server's confere_senha.
const QString colunasRepresentante = QStringLiteral(
    "id, nome, login, email, fone, ativo, codigo_tabela, calcula_st, consulta_verba, android, lib_desconto, "
    "lib_pedido_bonificado, lib_venda_abaixo_tabela, vende_fracao, libera_id, calcula_verba, filial, FilialRJ, "
    "filialSPPrecoDiferente, filial_bahia, rep_atende_tambor, porc_salario_promotor, porc_comissao_subordinada, "
    "validaClienteEstadoTabelaPreco, PermiteIsentarCustoPromotor, PermiteFreteFobCliente, ManterPorcentagemFrete, "
    "Frete, ComissaoRepresentante, UFRep, PedidoMinimo, GeraTabelaZFM");
// Both sides are upper-cased, so e-mails match whatever their case. The :s hash goes only to
// confere_senha, and a row is returned only when that function gives 1.
const QString sqlRepresentante = QStringLiteral("select %1 from representante where upper(email) = upper(:i) "
                                                "and confere_senha(id, :s) = 1")
                                     .arg(colunasRepresentante);
const QString sqlConfig = QStringLiteral("select * from config");
const QString sqlTransportadora =
    QStringLiteral("select * From PessoaRepresentanteTransportadora where fk_pessoaRepresentante_id = :i");
// Rows whose ativo is NULL fail the <> comparison under SQL rules and are excluded along with 'N'.
const QString sqlPrimeiroAtivo =
    QStringLiteral("select %1 from representante where ativo <> 'N' order by id limit 1").arg(colunasRepresentante);
const QString sqlRepresentantePorId =
    QStringLiteral("select %1 from representante where id = :i").arg(colunasRepresentante);
}  // namespace

QList<QSqlRecord> TLogin::Representantes(const QString& email, const QString& hashSenha) const
{
    QSqlQuery q = m_db.query(sqlRepresentante, {{QStringLiteral("i"), email}, {QStringLiteral("s"), hashSenha}});
    QList<QSqlRecord> linhas;
    // More than one representative can share an e-mail, so every matching row is returned and the
    // caller chooses among them.
    while (q.next())
        linhas << q.record();
    return linhas;
}

TLogin::TVersaoPublicada TLogin::VersaoPublicada() const
{
    QSqlQuery q;
    try {
        // A DbError on the first attempt is retried once; a second failure propagates to the
        // caller.
        q = m_db.query(sqlConfig);
    } catch (const DbError&) {
        q = m_db.query(sqlConfig);
    }
    TVersaoPublicada v;
    // Only the first config row is read. With no rows, both fields stay empty.
    if (q.next()) {
        v.versao = q.value(QStringLiteral("versao_desktop")).toString();
        v.sha256 = q.value(QStringLiteral("sha256_desktop")).toString();
    }
    return v;
}

bool TLogin::TemTransportadora(int idRepresentante) const
{
    // True as soon as one carrier row exists for the representative.
    return m_db.query(sqlTransportadora, {{QStringLiteral("i"), idRepresentante}}).next();
}

QSqlRecord TLogin::Representante(qint64 id) const
{
    QSqlQuery q = m_db.query(sqlRepresentantePorId, {{QStringLiteral("i"), id}});
    return q.next() ? q.record() : QSqlRecord();
}

QSqlRecord TLogin::PrimeiroRepresentanteAtivo() const
{
    QSqlQuery q = m_db.query(sqlPrimeiroAtivo);
    return q.next() ? q.record() : QSqlRecord();
}

void TLogin::CarregaSessao(Sessao& s, const QSqlRecord& rep, bool transportadora)
{
    // Fields the record lacks read as an invalid QVariant, which gives an empty string here and 0
    // in the numeric conversions below.
    auto texto = [&](const char* campo) { return rep.value(QLatin1String(campo)).toString().trimmed(); };
    s.tbRep = rep;
    s.LibDesconto = texto("lib_desconto");
    s.LibPedidoBonificado = texto("lib_pedido_bonificado");
    s.LibPreco = texto("lib_venda_abaixo_tabela");
    s.LibVendeFracao = texto("vende_fracao");
    s.LibId = texto("libera_id");
    s.calculaVerba = texto("calcula_verba");
    s.filialSP = texto("filial");
    s.filialRJ = texto("FilialRJ");
    s.filialSPPrecoDiferente = rep.value(QStringLiteral("filialSPPrecoDiferente")).toInt();
    s.PorcPromotor = rep.value(QStringLiteral("porc_salario_promotor")).toDouble();
    s.PorcComissaoSubordinada = rep.value(QStringLiteral("porc_comissao_subordinada")).toDouble();
    s.ValidaClienteEstadoTabelaPreco = rep.value(QStringLiteral("validaClienteEstadoTabelaPreco")).toInt();
    s.PermiteIsentarCustoPromotor = rep.value(QStringLiteral("PermiteIsentarCustoPromotor")).toInt();
    s.ManterPorcentagemFrete = rep.value(QStringLiteral("ManterPorcentagemFrete")).toDouble();
    s.UFRep = texto("UFRep");
    s.PedidoMinimo = rep.value(QStringLiteral("PedidoMinimo")).toDouble();
    s.GeraTabelaZFM = rep.value(QStringLiteral("GeraTabelaZFM")).toInt();
    // This field comes from the carrier check, not from the PermiteFreteFobCliente column that the
    // record also holds.
    s.PermiteFreteFobCliente = transportadora ? 1 : 0;
    s.codigoRep = rep.value(QStringLiteral("id")).toInt();
}
