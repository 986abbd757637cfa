/*
 * Tests the after-sale queries without screens: overdue slips, order portfolio, items sold,
 * allowance balances and publishing commission invoices as PDFs. Each query runs on the ERP and,
 * where a test switches modulo.VerSistema, on the old system too. Each query object is filled by
 * one call that takes modulo, a rep id and an error string, and the tests read its data sets back
 * as text through coluna. Statement counts and the server connection id of modulo.ConExt show how
 * many statements a call sends and whether it connected again. NFComissaoTest adds helpers that
 * write files, read the stored row back and publish through a lambda that stands in for the file
 * dialog.
 */
#include "Boletos.h"
#include "ConsultaVerba.h"
#include "FixturePosVenda.h"
#include "ItensVendidos.h"
#include "MessageRecorder.h"
#include "PedidosCarteira.h"
#include "PublicarNFComissao.h"
#include "XlsxReader.h"

#include <QFile>

namespace {
// A fixed "today" passed to the queries, so the overdue and balance results do not depend on the
// clock.
const QDate kHoje(2026, 12, 13);

// Returns one field's display text for every record, in record order; the expected lists below
// therefore compare formatted text such as "1000,25", not numbers.
QStringList coluna(const DataSet& ds, const QString& campo)
{
    QStringList l;
    for (int r = 0; r < ds.RecordCount(); ++r)
        l << ds.DisplayText(r, ds.FieldIndex(campo));
    return l;
}

// One connect for the first action, none while the connection stays on its system.
TEST_F(PosVendaTest, SlipsDueBeforeTodayFromEitherSource)
{
    TBoletos b;
    QString erro;
    ASSERT_TRUE(b.ConsultaBoletos(modulo, 1, kHoje, erro)) << erro.toStdString();
    // the slip due today is not overdue; paid and rep 2's are left out
    EXPECT_EQ(coluna(b.boletos, "NF"), QStringList({"2", "1"}));
    EXPECT_EQ(coluna(b.boletos, "Valor"), QStringList({"1000,25", "50,50"}));
    // 1000.25 + 50.50 = 1050.75, the sum of the two listed slips.
    EXPECT_DOUBLE_EQ(b.total, 1050.75);

    // Taken after the first call, so the second call's statements and session can be measured
    // against them.
    const qint64 sessao = modulo.ConExt.serverConnectionId();
    const quint64 antes = modulo.ConExt.statementCount();
    ASSERT_TRUE(b.ConsultaBoletos(modulo, 1, QDate(2026, 12, 14), erro));
    // Exactly two statements on the same server connection id: the repeat ran without connecting
    // again.
    EXPECT_EQ(modulo.ConExt.statementCount() - antes, 2u);
    EXPECT_EQ(modulo.ConExt.serverConnectionId(), sessao);
    // 1080.75 − 1050.75 = 30, the slip due on the 13th that was left out above.
    EXPECT_DOUBLE_EQ(b.total, 1080.75) << "due on the 13th is overdue on the 14th";

    // the old system's open slips of bank portfolios only
    modulo.VerSistema = TVerSistema::vsCaixa;
    // With the selector on the old system, the same call returns that system's single slip, NF 10,
    // for 70.
    ASSERT_TRUE(b.ConsultaBoletos(modulo, 1, kHoje, erro)) << erro.toStdString();
    EXPECT_EQ(coluna(b.boletos, "NF"), QStringList({"10"}));
    EXPECT_DOUBLE_EQ(b.total, 70);
    // Rep 2 has nothing open there, so the total must drop to 0 rather than keep the previous 70.
    ASSERT_TRUE(b.ConsultaBoletos(modulo, 2, kHoje, erro));
    EXPECT_EQ(b.boletos.RecordCount(), 0);
    EXPECT_DOUBLE_EQ(b.total, 0) << "no row counts as 0";
}

TEST_F(PosVendaTest, PortfolioWithCreditSituationAndTotalFromItsOwnView)
{
    TPedidosCarteira c;
    QString erro;
    // Each order carries its credit code and note; S and T are the codes whose colours are checked
    // at the end.
    ASSERT_TRUE(c.ConsultaPedidosCarteira(modulo, 1, erro)) << erro.toStdString();
    EXPECT_EQ(coluna(c.pedidos, "PEDIDO"), QStringList({"1", "2"}));
    EXPECT_EQ(coluna(c.pedidos, "CONSULTA_CREDITO"), QStringList({"S", "T"}));
    EXPECT_EQ(coluna(c.pedidos, "Obs"), QStringList({"", "Limite estourado"}));
    EXPECT_EQ(coluna(c.pedidos, "CIDADE"), QStringList({"JOINVILLE", "JOINVILLE"}));
    // pre-invoice 3 is not analysed yet: in the total, not in the list
    EXPECT_EQ(coluna(c.total, "total"), QStringList({"390,00"}));

    // Rep 3 has no orders. The total is a data set rather than a number, so here it has no row
    // instead of holding 0.
    ASSERT_TRUE(c.ConsultaPedidosCarteira(modulo, 3, erro));
    EXPECT_EQ(c.pedidos.RecordCount(), 0);
    EXPECT_EQ(c.total.RecordCount(), 0) << "the grouped total has no row";

    modulo.VerSistema = TVerSistema::vsCaixa;
    ASSERT_TRUE(c.ConsultaPedidosCarteira(modulo, 1, erro)) << erro.toStdString();
    EXPECT_EQ(coluna(c.pedidos, "PEDIDO"), QStringList({"900", "901"})) << "one row per order";
    EXPECT_EQ(coluna(c.pedidos, "CONSULTA_CREDITO"), QStringList({"T", "N"}));
    EXPECT_EQ(coluna(c.total, "total"), QStringList({"500,00"}));

    struct Caso {
        QString codigo;
        QColor texto, fundo;
    };
    // Only S and T get colours; any other code, here N, yields default-constructed, invalid
    // colours.
    for (const Caso& k : {Caso{"S", QColor("#008000"), QColor("#F0FFF1")}, Caso{"T", QColor("#FF0000"), QColor("#FFF9F9")},
                          Caso{"N", QColor(), QColor()}}) {
        const CellColours cores = TPedidosCarteira::Cores(k.codigo);
        EXPECT_EQ(cores.foreground, k.texto) << k.codigo.toStdString();
        EXPECT_EQ(cores.background, k.fundo) << k.codigo.toStdString();
    }
}

TEST_F(PosVendaTest, ItemsSoldByCustomerOrAll)
{
    TItensVendidos iv;
    QString erro;
    // The statement count taken between the two calls shows that the second call reads nothing.
    ASSERT_TRUE(iv.CarregaGrupos(modulo, erro)) << erro.toStdString();
    EXPECT_EQ(coluna(iv.grupos, "PRODUTO"), QStringList({"BISCOITOS", "MASSAS"}));
    const quint64 antes = modulo.ConExt.statementCount();
    ASSERT_TRUE(iv.CarregaGrupos(modulo, erro));
    EXPECT_EQ(modulo.ConExt.statementCount(), antes) << "groups are read once";

    TItensVendidos::Filtro f;
    f.inicio = QDate(2026, 12, 1);
    f.fim = kHoje;
    f.grupo = 8;
    f.porCliente = true;
    // A by-customer filter with no customer code is refused, with both the message and the name of
    // the control it concerns.
    EXPECT_EQ(TItensVendidos::ValidaCliente(f).mensagem, "Cliente não foi selecionado, impossível prosseguir!");
    EXPECT_EQ(TItensVendidos::ValidaCliente(f).controle, "EdCodigoCliente");

    // Worked sums: all customers give NFs 1, 2 and 3 with quantity 11; customer 100 gives NFs 1
    // and 3 with 8, and customer 101 gives NF 2 with 3, and 8 + 3 = 11.
    struct Caso {
        bool porCliente;
        QString codigo;
        QStringList nfs;
        double quantidade;
    };
    // both ends of the period count; the return subtracts; cancelled and rep 2's are out
    for (const Caso& k : {Caso{false, "100", {"1", "2", "3"}, 11}, Caso{true, "100", {"1", "3"}, 8},
                          Caso{true, "101", {"2"}, 3}}) {
        f.porCliente = k.porCliente;
        f.codigoCliente = k.codigo;
        f.cliente = "x";
        const quint64 n = modulo.ConExt.statementCount();
        ASSERT_TRUE(iv.ConsultaItensVendidos(modulo, 1, f, erro)) << erro.toStdString();
        // Each query is one statement, whatever the filter.
        EXPECT_EQ(modulo.ConExt.statementCount() - n, 1u);
        QStringList nfs = coluna(iv.itens, "NF");
        // Sorted, because row order is not part of this check.
        nfs.sort();
        EXPECT_EQ(nfs, k.nfs) << k.codigo.toStdString() << k.porCliente;
        EXPECT_DOUBLE_EQ(iv.Quantidade(), k.quantidade);
    }

    struct Nome {
        QString codigo;
        QString nome;
    };
    // The lookup succeeds even when nothing matches. For another rep's customer, an empty code or
    // a non-numeric one, the name is set to empty and never left at "antes".
    for (const Nome& k : {Nome{"100", "MERCADO A"}, Nome{"102", ""}, Nome{"", ""}, Nome{"abc", ""}}) {
        QString nome = "antes";
        ASSERT_TRUE(iv.ConsultaNomeCliente(modulo, 1, k.codigo, nome, erro));
        EXPECT_EQ(nome, k.nome) << k.codigo.toStdString();
    }
    modulo.VerSistema = TVerSistema::vsCaixa;
    QString nome;
    ASSERT_TRUE(iv.ConsultaNomeCliente(modulo, 1, "1", nome, erro)) << erro.toStdString();
    EXPECT_EQ(nome, "MERCADO VELHO LTDA");
}

// The three balances of one statement equal the three statements they replace.
TEST_F(PosVendaTest, AllowanceBalancesMatchTheSeparateSums)
{
    MessageRecorder msgs;
    TConsultaVerba v;
    QString erro;
    // The single-sum statement the three balances are compared with. Each check appends its own
    // date condition, and the bare statement, with no date limit, is the scheduled balance.
    const QString sep = " SELECT IFNULL(SUM(a.Valor),0) AS valor  FROM Verba a  WHERE a.fk_PessoaRepresentante_id = :i  and a.ativo = 1 ";
    struct Caso {
        int rep;
        QDate inicio, fim;
        double periodo, hoje, agendados;
    };
    // Rep 1 has 60 in December, 30 of it from the 14th on, and nothing in January; today's 130 and
    // the scheduled 165 do not depend on the period. Rep 2 has 7 in every balance, and rep 3 has
    // nothing, which gives 0 through IFNULL.
    for (const Caso& k : {Caso{1, {2026, 12, 1}, {2026, 12, 31}, 60, 130, 165},
                          Caso{1, {2026, 12, 14}, {2026, 12, 31}, 30, 130, 165},
                          Caso{1, {2026, 1, 1}, {2026, 1, 31}, 0, 130, 165}, Caso{2, {2026, 12, 1}, {2026, 12, 2}, 7, 7, 7},
                          Caso{3, {2026, 12, 1}, {2026, 12, 31}, 0, 0, 0}}) {
        ASSERT_TRUE(v.ConsultaVerbas(modulo, k.rep, k.inicio, k.fim, kHoje, erro)) << erro.toStdString();
        const SqlParams p{{"i", k.rep}, {"di", k.inicio}, {"df", k.fim}, {"d", kHoje}};
        Database& db = modulo.ConExt;
        EXPECT_DOUBLE_EQ(v.saldoPeriodo, db.scalar(sep + "and a.data between :di and :df ", p).toDouble());
        EXPECT_DOUBLE_EQ(v.saldoHoje, db.scalar(sep + "and a.data <= :d ", p).toDouble());
        EXPECT_DOUBLE_EQ(v.saldoAgendados, db.scalar(sep, p).toDouble());
        EXPECT_DOUBLE_EQ(v.saldoPeriodo, k.periodo);
        EXPECT_DOUBLE_EQ(v.saldoHoje, k.hoje);
        EXPECT_DOUBLE_EQ(v.saldoAgendados, k.agendados);
    }
    const quint64 antes = modulo.ConExt.statementCount();
    ASSERT_TRUE(v.ConsultaVerbas(modulo, 1, {2026, 12, 1}, {2026, 12, 31}, kHoje, erro));
    // Two statements in all, where the three separate sums alone would take three.
    EXPECT_EQ(modulo.ConExt.statementCount() - antes, 2u);
    // the inactive movement is not listed
    EXPECT_EQ(coluna(v.movimentos, "Valor"), QStringList({"50,00", "-20,00", "30,00"}));
    // A movement with no customer is listed with an empty name, not dropped.
    EXPECT_EQ(coluna(v.movimentos, "cliente"), QStringList({"MERCADO A", "PADARIA B", ""}));

    // December to January: refused with the helper's message, nothing read, the list kept
    ASSERT_FALSE(v.ConsultaVerbas(modulo, 1, {2026, 12, 1}, {2027, 1, 31}, kHoje, erro));
    // erro stays empty because the refusal goes through the message helper, which msgs records.
    EXPECT_TRUE(erro.isEmpty());
    EXPECT_EQ(msgs.last(), "Datas Inválidas. Datas devem ter o mesmo Ano");
    // The counter is unchanged since the successful call: the refused dates sent no statement.
    EXPECT_EQ(modulo.ConExt.statementCount() - antes, 2u);
    EXPECT_EQ(v.movimentos.RecordCount(), 3);

    const QString arquivo = dir.filePath("verba.xlsx");
    v.GeraExcelVerba(arquivo);
    const XlsxSheet x = LeXlsx(arquivo);
    QStringList titulos;
    // All six headers must be bold as well as correctly titled.
    for (const char* c : {"A1", "B1", "C1", "D1", "E1", "F1"}) {
        titulos << x.cells[c].valor;
        EXPECT_TRUE(x.negrito(c)) << c;
    }
    EXPECT_EQ(titulos, QStringList({"Data", "NF", "Código", "Cliente", "Valor", "Obs"}));
    EXPECT_EQ(x.cells["A2"].valor, "01/12/2026");
    EXPECT_EQ(x.cells["D3"].valor, "PADARIA B");
    // Stored as a number cell, not as the screen's "-20,00" text.
    EXPECT_EQ(x.cells["E3"].valor, "-20");
    EXPECT_FALSE(x.cells["E3"].texto);
    // The header plus the three active movements ends on row 4.
    EXPECT_EQ(x.ultimaLinha, 4);

    // The printed report orders its columns differently from the spreadsheet: Valor and Obs come
    // before Código and Cliente.
    const TRelatorioImpresso r = v.Relatorio({});
    EXPECT_EQ(r.orientacao, TOrientacao::Paisagem);
    QStringList cab;
    for (const TColunaRelatorio& c : r.colunas)
        cab << c.titulo;
    EXPECT_EQ(cab, QStringList({"Data", "NF", "Valor", "Obs", "Código", "Cliente"}));
    // Row 1 of the assembled report is the second movement, with its value formatted as "-20,00".
    EXPECT_EQ(r.monta().at(1).celulas, QStringList({"13/12/2026", "2", "-20,00", "Desconto", "101", "PADARIA B"}));
}

class NFComissaoTest : public PosVendaTest {
protected:
    // Writes the bytes into a file in the test directory and returns its full path for the dialog
    // lambda to hand out.
    QString arquivo(const QString& nome, const QByteArray& bytes)
    {
        QFile f(dir.filePath(nome));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    // Reads one invoice row's file name, stored bytes and status straight from the table,
    // independent of the list in n.notas.
    QVariantList linha(int id)
    {
        QSqlQuery q = modulo.ConExt.query(
            "SELECT NomeArquivo, Documento, fk_TipoStatusNFComissao_id FROM ComissaoPagamentoNota WHERE id = :id",
            {{"id", id}});
        q.next();
        return {q.value(0), q.value(1), q.value(2)};
    }
    // Maps an invoice id to its record index in n.notas, or -1 when the list does not hold it, so
    // tests address rows by id rather than by position.
    int registro(int id)
    {
        for (int r = 0; r < n.notas.RecordCount(); ++r)
            if (n.notas.Value(r, "id").toInt() == id)
                return r;
        return -1;
    }
    // The lambda plays the file dialog; an empty path acts as a cancelled dialog.
    void publica(int id, const QString& caminho) { n.PublicaNFComissao(modulo, 1, registro(id), [&] { return caminho; }); }

    MessageRecorder msgs;
    TPublicaNFComissao n;
    QString erro;
};

TEST_F(NFComissaoTest, PublishesTheFileByteForByte)
{
    ASSERT_TRUE(n.ConsultaNFComissaoPendente(modulo, 1, erro)) << erro.toStdString();
    EXPECT_EQ(coluna(n.notas, "id"), QStringList({"1", "2"})) << "cancelled and rep 2's are not listed";
    EXPECT_EQ(coluna(n.notas, "Documento"), QStringList({"", "3"})) << "the size, not the bytes";
    // Row 2, which already has a document, is green, while pending row 1 has no foreground colour.
    EXPECT_EQ(TPublicaNFComissao::Cores(n.notas, registro(2)).background, QColor("#F0FFF1"));
    EXPECT_FALSE(TPublicaNFComissao::Cores(n.notas, registro(1)).foreground.isValid());

    QByteArray todos;
    // Every byte value from 0 to 255, so any altered or dropped byte would break the comparison
    // below.
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    const quint64 antes = modulo.ConExt.statementCount();
    // A name with non-ASCII letters and a mixed-case extension, which must be stored exactly as
    // given.
    publica(1, arquivo("NF 171 ção.PdF", todos));
    EXPECT_EQ(msgs.last(), "Uplod de Nota Fiscal feito com sucesso!");
    EXPECT_EQ(msgs.entries.last().caption, "Atenção");
    EXPECT_LE(modulo.ConExt.statementCount() - antes, 4u) << "start, write, commit and the list";
    // The status goes from 1 to 2 once the bytes are stored.
    EXPECT_EQ(linha(1), (QVariantList{"NF 171 ção.PdF", todos, 2}));
    // The list is read again after the upload, and row 1 now shows 256, its byte count.
    EXPECT_EQ(coluna(n.notas, "Documento"), QStringList({"256", "3"}));

    // published: refused before any dialog
    bool perguntou = false;
    // The dialog lambda only sets a flag, which shows that the published check runs before a file
    // is asked for.
    n.PublicaNFComissao(modulo, 1, registro(1), [&] { perguntou = true; return QString(); });
    EXPECT_FALSE(perguntou);
    EXPECT_EQ(msgs.last(), "A Nota fiscal já foi publicada, impossível prosseguir.");
    EXPECT_EQ(msgs.entries.last().icon, MsgIcon::Error);
}

TEST_F(NFComissaoTest, NameCheckAndRefusals)
{
    struct Caso {
        QString nome;
        bool aceito;
    };
    // Only the ending decides, ignoring case: "notaxpdf" is accepted without a dot, while
    // "a.pdf.doc" and the too-short "pd" are not.
    for (const Caso& k : {Caso{"a.pdf", true}, Caso{"a.PdF", true}, Caso{"notaxpdf", true}, Caso{"a.txt", false},
                          Caso{"a.pdf.doc", false}, Caso{"pd", false}})
        EXPECT_EQ(TPublicaNFComissao::ArquivoPdf(k.nome), k.aceito) << k.nome.toStdString();

    // an empty list selects nothing
    n.PublicaNFComissao(modulo, 1, -1, [] { return QString(); });
    // Row -1 gets the same refusal text as an invoice that is already published.
    EXPECT_EQ(msgs.last(), "A Nota fiscal já foi publicada, impossível prosseguir.");

    ASSERT_TRUE(n.ConsultaNFComissaoPendente(modulo, 1, erro));
    msgs.clear();
    publica(1, QString());  // cancelled
    // A cancelled dialog and a path to a missing file both end without any message.
    publica(1, dir.filePath("nao-existe.pdf"));
    EXPECT_TRUE(msgs.texts().isEmpty());
    publica(1, arquivo("nota.txt", "x"));
    EXPECT_EQ(msgs.last(), "O Arquivo não está em formato PDF, impossível anexar arquivo!");
    // The status stays 1 after the rejected .txt file.
    EXPECT_EQ(linha(1).at(2).toInt(), 1);

    // published by another session since the list was read: refused, that PDF untouched
    Database outra("nf_outra");
    outra.setProfile(erp.profile());
    outra.execute("UPDATE ComissaoPagamentoNota SET NomeArquivo = 'web.pdf', Documento = 'WEB', "
                  "fk_TipoStatusNFComissao_id = 2 WHERE id = 1");
    publica(1, arquivo("minha.pdf", "MINHA"));
    EXPECT_EQ(msgs.last(), "A Nota fiscal já foi publicada, impossível prosseguir.");
    // The other session's name and bytes remain, so the refusal came from the row's current status
    // and not from the stale list.
    EXPECT_EQ(linha(1), (QVariantList{"web.pdf", QByteArray("WEB"), 2}));
    // No transaction is left open after the refusal.
    EXPECT_FALSE(modulo.ConExt.inTransaction());
    EXPECT_EQ(coluna(n.notas, "Documento"), QStringList({"3", "3"})) << "the list is read again";
}

// Larger than the server takes in one statement: the row stays pending and the link works.
TEST_F(NFComissaoTest, OversizedFileLeavesTheRowPending)
{
    ASSERT_TRUE(n.ConsultaNFComissaoPendente(modulo, 1, erro)) << erro.toStdString();
    // The file is sized from the server's max_allowed_packet, so storing it fails.
    const int limite = modulo.ConExt.scalar("SELECT @@max_allowed_packet").toInt();
    publica(1, arquivo("grande.pdf", QByteArray(limite / 2 + 1024, 'x')));
    EXPECT_TRUE(msgs.last().startsWith("Erro ao fazer Uplod!")) << msgs.last().toStdString();
    EXPECT_EQ(msgs.entries.last().icon, MsgIcon::Error);
    // Name and bytes stay null and the status stays 1: nothing partial was kept.
    const QVariantList pendente = linha(1);
    EXPECT_TRUE(pendente.at(0).isNull() && pendente.at(1).isNull());
    EXPECT_EQ(pendente.at(2).toInt(), 1);
    // The list still holds both rows after the failure.
    EXPECT_EQ(n.notas.RecordCount(), 2);

    // A small file afterwards succeeds on the same row and connection.
    publica(1, arquivo("pequena.pdf", "%PDF-1.4"));
    EXPECT_EQ(msgs.last(), "Uplod de Nota Fiscal feito com sucesso!");
}

// An action on the ERP after the connection was left on the old system: it reconnects
// there and leaves the selector on the ERP.
TEST_F(PosVendaTest, ErpOnlyScreensLeaveTheOldSystem)
{
    QString erro;
    modulo.VerSistema = TVerSistema::vsCaixa;
    // Connects to the old system first, so the ERP-only query starts with the connection left
    // there.
    ASSERT_TRUE(modulo.TryConnectDB(erro, 1)) << erro.toStdString();
    TConsultaVerba v;
    ASSERT_TRUE(v.ConsultaVerbas(modulo, 1, {2026, 12, 1}, {2026, 12, 31}, kHoje, erro)) << erro.toStdString();
    // The call moved the selector back to the ERP and read its three movements.
    EXPECT_EQ(modulo.VerSistema, TVerSistema::vsErpVortan);
    EXPECT_EQ(v.movimentos.RecordCount(), 3);

    modulo.VerSistema = TVerSistema::vsCaixa;
    ASSERT_TRUE(modulo.TryConnectDB(erro, 1));
    TPublicaNFComissao n;
    ASSERT_TRUE(n.ConsultaNFComissaoPendente(modulo, 1, erro)) << erro.toStdString();
    EXPECT_EQ(n.notas.RecordCount(), 2);
    EXPECT_EQ(modulo.VerSistema, TVerSistema::vsErpVortan);

    // set for the old system and unreachable: TryConnectDB's text
    configura("127.0.0.9");
    modulo.VerSistema = TVerSistema::vsCaixa;
    ASSERT_FALSE(modulo.TryConnectDB(erro, 1));
    // The query reports TryConnectDB's failure in erro and keeps the three movements already
    // loaded.
    ASSERT_FALSE(v.ConsultaVerbas(modulo, 1, {2026, 12, 1}, {2026, 12, 31}, kHoje, erro));
    EXPECT_TRUE(erro.startsWith("Erro função TryConnectDB: ")) << erro.toStdString();
    EXPECT_EQ(v.movimentos.RecordCount(), 3);
}
}  // namespace
