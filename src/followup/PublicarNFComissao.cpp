/*
 * Lists a representative's commission invoices on the ERP connection and uploads a chosen PDF into
 * one pending row. The constructor formats money columns and labels on `notas`.
 * ConsultaNFComissaoPendente fills that list. PublicaNFComissao takes a record index into the list
 * as last read, checks its status and the file, writes the name and bytes inside a transaction,
 * and reads the list again on every path that reaches the write. Cores colours published rows.
 */
#include "PublicarNFComissao.h"

#include "FonteDados.h"
#include "Formato.h"
#include "Messages.h"

#include <QFile>
#include <QFileInfo>

// Only statuses 1 and 2 (stPendente and stPublicada) are read, so rows in any other status never
// reach the grid or the publish step.
const QString TPublicaNFComissao::sqlLista = QStringLiteral(
    "select a.id, a.fk_ComissaoPagamento_id, a.fk_PessoaRepresentante_id, a.Representante, a.NomeArquivo, "
    "LENGTH(a.Documento) AS Documento, a.fk_TipoStatusNFComissao_id, a.Valor, a.IR, a.Liquido, a.NF "
    "from ComissaoPagamentoNota a where a.fk_PessoaRepresentante_id = :i and a.fk_TipoStatusNFComissao_id  in(1,2)");
// The WHERE repeats status 1, so a row published since the list was read matches nothing and
// execute returns 0, which PublicaNFComissao reports as already published.
const QString TPublicaNFComissao::sqlPublica = QStringLiteral(
    "UPDATE ComissaoPagamentoNota SET NomeArquivo = :n, Documento = :d, fk_TipoStatusNFComissao_id = 2 "
    "WHERE id = :id AND fk_PessoaRepresentante_id = :i AND fk_TipoStatusNFComissao_id = 1");

namespace {
const QString kStatus = QStringLiteral("fk_TipoStatusNFComissao_id");
}  // namespace

TPublicaNFComissao::TPublicaNFComissao()
{
    // values as the other commission screens show them
    notas.AfterOpen = [](DataSet& ds) {
        // Runs after every open, so the mask reaches each float column the query returns, wherever
        // it sits.
        for (int i = 0; i < ds.FieldCount(); ++i)
            if (ds.Field(i).DataType == TFieldType::ftFloat)
                ds.SetDisplayFormat(ds.Field(i).FieldName, kMascaraDinheiro);
    };
    notas.SetDisplayLabel(QStringLiteral("id"), QStringLiteral("ID"));
    notas.SetDisplayLabel(QStringLiteral("fk_PessoaRepresentante_id"), QStringLiteral("IDRep"));
}

bool TPublicaNFComissao::ConsultaNFComissaoPendente(Tdme& modulo, int codigoRep, QString& erro)
{
    if (!ConectaFonte(modulo, TVerSistema::vsErpVortan, erro))
        return false;
    notas.Abre(modulo.ConExt, sqlLista, {{QStringLiteral("i"), codigoRep}});
    return true;
}

bool TPublicaNFComissao::ArquivoPdf(const QString& arquivo) { return arquivo.right(3).toUpper() == QLatin1String("PDF"); }

void TPublicaNFComissao::mensagemErro(const QString& texto) const
{
    Mensagem(texto, QStringLiteral("Atenção"), MsgIcon::Error);
}

void TPublicaNFComissao::PublicaNFComissao(Tdme& modulo, int codigoRep, int registro,
                                           const std::function<QString()>& escolheArquivo)
{
    // The index is checked against the list as last read; an out-of-range record counts as not
    // pending and gets the same message as a published one.
    const bool pendente = registro >= 0 && registro < notas.RecordCount()
                          && notas.Value(registro, kStatus).toInt() == stPendente;
    if (!pendente) {
        mensagemErro(QStringLiteral("A Nota fiscal já foi publicada, impossível prosseguir."));
        return;
    }
    const QString arquivo = escolheArquivo();
    // An empty name from a cancelled picker, or a file that no longer exists, returns without any
    // message.
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo))
        return;
    if (!ArquivoPdf(arquivo)) {
        mensagemErro(QStringLiteral("O Arquivo não está em formato PDF, impossível anexar arquivo!"));
        return;
    }
    QString erro;
    // The connection is made again right before writing; its failure text is appended to the
    // upload error.
    if (!ConectaFonte(modulo, TVerSistema::vsErpVortan, erro)) {
        mensagemErro(QStringLiteral("Erro ao fazer Uplod!") + erro);
        return;
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        mensagemErro(QStringLiteral("Erro ao fazer Uplod!") + f.errorString());
        return;
    }
    const QByteArray bytes = f.readAll();
    int gravadas = 0;
    try {
        Transaction t(modulo.ConExt);
        // The affected row count decides the commit: 1 commits, while 0 leaves `t` without a
        // commit.
        gravadas = modulo.ConExt.execute(sqlPublica, {{QStringLiteral("n"), QFileInfo(arquivo).fileName()},
                                                      {QStringLiteral("d"), bytes},
                                                      {QStringLiteral("id"), notas.Value(registro, QStringLiteral("id"))},
                                                      {QStringLiteral("i"), codigoRep}});
        if (gravadas == 1)
            t.commit();
    } catch (const DbError& e) {
        mensagemErro(QStringLiteral("Erro ao fazer Uplod!") + e.text());
        // The list is read again after an error too, so the grid shows the stored status.
        notas.Refresh();
        return;
    }
    notas.Refresh();
    if (gravadas == 1)
        Mensagem(QStringLiteral("Uplod de Nota Fiscal feito com sucesso!"), QStringLiteral("Atenção"),
                 MsgIcon::Information);
    else  // published since the list was read
        mensagemErro(QStringLiteral("A Nota fiscal já foi publicada, impossível prosseguir."));
}

CellColours TPublicaNFComissao::Cores(const DataSet& ds, int registro)
{
    // Rows in any other status get empty colours and keep the grid's own.
    if (ds.Value(registro, kStatus).toInt() == stPublicada)
        return {QColor(0x00, 0x80, 0x00), QColor(0xF0, 0xFF, 0xF1)};
    return {};
}
