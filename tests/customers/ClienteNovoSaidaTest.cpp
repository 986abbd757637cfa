/*
 * Tests the screen's outputs: the printed report of established customers and its spreadsheet
 * copy, and the spreadsheet export. It also tests how a long registry answer is cut to fit the
 * boxes and how a missing member is reported. Report and export content is read back by pulling
 * XML parts out of the saved xlsx. mostraRelatorio is a hook that receives the report instead of
 * showing it, and when it is null the modal preview opens.
 */
#include "ClienteNovoFixture.h"

namespace {
// Reads one entry of the xlsx archive as text: xl/sharedStrings.xml holds the cell strings, and
// xl/worksheets/sheet1.xml holds the cells themselves.
QString parteDaPlanilha(const QString& arquivo, const QString& parte)
{
    return QString::fromUtf8(ParteXlsx(arquivo, parte));
}
}  // namespace

TEST_F(ClienteNovoTest, PrintListsTheEstablishedCustomers)
{
    TRelatorioImpresso* impresso = nullptr;
    int linhas = -1;
    // Captures the report and its row count at the moment it would be shown.
    tela->mostraRelatorio = [&](TRelatorioImpresso& r) {
        impresso = &r;
        linhas = r.quantidadeLinhas();
    };
    clica("BitBtn4");
    // The report handed over is the screen's own RLReport1, which the later spreadsheet save
    // reuses.
    ASSERT_EQ(impresso, &tela->RLReport1);
    // 11 and 12: below 100000, this representative's, municipality known
    ASSERT_EQ(linhas, 2);
    EXPECT_EQ(impresso->orientacao, TOrientacao::Paisagem);
    QStringList titulos;
    for (const auto& c : impresso->colunas)
        titulos << c.titulo;
    EXPECT_EQ(titulos, (QStringList{"Cód.", "Razão Social", "CNPJ", "Cidade", "Endereço", "Núm.", "UF", "Trib.",
                                    "Bairro", "Fone"}));
    const QList<TLinhaImpressao> corpo = impresso->monta();
    ASSERT_GE(corpo.size(), 2);
    // The column order follows titulos: 0 is Cód., 3 Cidade, 6 UF and 7 Trib., and tributação is
    // shown as a word.
    EXPECT_EQ(corpo[0].celulas.value(0), "11");
    EXPECT_EQ(corpo[0].celulas.value(3), "FLORIANOPOLIS");
    EXPECT_EQ(corpo[0].celulas.value(7), "Normal");
    EXPECT_EQ(corpo[1].celulas.value(6), "SC");
    EXPECT_EQ(corpo[1].celulas.value(7), "Simples");
    // The logo path must load as an image; the path is printed if it does not.
    EXPECT_FALSE(QImage(impresso->logotipo).isNull()) << impresso->logotipo.toStdString();

    // the preview offers the spreadsheet beside the PDF; saved, it holds the same rows
    tela->mostraRelatorio = nullptr;
    bool temBotao = false;
    // The preview is modal and blocks inside clica, so this check is queued to run inside its
    // event loop. Closing the preview lets clica return.
    QTimer::singleShot(0, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        temBotao = preview && preview->findChild<QPushButton*>("BtnSalvarPlanilha");
        if (preview)
            preview->close();
    });
    clica("BitBtn4");
    EXPECT_TRUE(temBotao);
    QTemporaryDir pasta;
    // Saves from the same RLReport1 that the preview showed.
    SalvaRelatorioPlanilha(tela->RLReport1, pasta.filePath("r.xlsx"));
    const QString textos = parteDaPlanilha(pasta.filePath("r.xlsx"), "xl/sharedStrings.xml");
    for (const char* t : {"Razão Social", "ATACADO ILHA LTDA", "MERCADO BOA VISTA", "Simples", "27315948000192"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
}

TEST_F(ClienteNovoTest, ExportWritesTheEstablishedCustomersWithDigitsAsText)
{
    QTemporaryDir pasta;
    tela->arquivoExportacao = pasta.filePath("clientes.xlsx");
    // Leading zeros in the state registration survive only if the cell is written as text.
    banco.run("UPDATE cliente SET inscricao_estadual = '0012345' WHERE id = 12");
    clica("BitBtn5");
    // An empty message list means the export finished without an error dialog.
    EXPECT_TRUE(mensagens.entries.isEmpty()) << mensagens.last().toStdString();
    const QString textos = parteDaPlanilha(tela->arquivoExportacao, "xl/sharedStrings.xml");
    const QString folha = parteDaPlanilha(tela->arquivoExportacao, "xl/worksheets/sheet1.xml");
    for (const char* t : {"CODIGO", "RAZAO SOCIAL", "CNPJ", "INSCRICAO ESTADUAL", "CIDADE", "ENDERECO", "NUMERO",
                          "BAIRRO", "UF", "FONE", "EMAIL NFE", "ATACADO ILHA LTDA", "27315948000192", "0012345",
                          "nfe@ilha.com.br"})
        EXPECT_TRUE(textos.contains(QString::fromLatin1(t))) << t;
    EXPECT_FALSE(textos.contains("NOVO CLIENTE UM")) << "new customers are not exported";
    EXPECT_FALSE(textos.contains("CLIENTE DE OUTRO REP"));
    // id is a number cell, CNPJ (column C) a text cell
    EXPECT_TRUE(folha.contains(R"(<c r="A2" s="0"><v>11</v></c>)") || folha.contains(R"(<c r="A2"><v>11</v></c>)"))
        << folha.toStdString();
    // t="s" marks a shared-string cell, that is, text, so the CNPJ digits are not turned into a
    // number.
    EXPECT_TRUE(folha.contains(R"(<c r="C2" t="s">)")) << folha.toStdString();
    // Only rows 1 to 3 exist: one header and two customers.
    EXPECT_FALSE(folha.contains("A4")) << "two customers, one header";

    // a file that cannot be written ends with the error
    tela->arquivoExportacao = pasta.filePath("missing/folder/clientes.xlsx");
    clica("BitBtn5");
    ASSERT_EQ(mensagens.entries.size(), 1);
    EXPECT_TRUE(mensagens.last().startsWith("Exception message = "));
}

TEST_F(ClienteNovoTest, ALongRegistryAnswerFitsTheBoxes)
{
    // Replaces two members of the answer with values longer than their boxes.
    servicos.respostaEmpresa() = StubHttpServer::json(empresaReceitaWs(
        {{"nome", "COMPANHIA BRASILEIRA DE DISTRIBUICAO DE ALIMENTOS DO SUL LTDA"},
         {"telefone", "(48) 3222-1100 / (48) 3222-1200"}}));
    clica("btnNovo");
    digitaESai("EdCnpj", "11222333000181");
    // The name is cut to 40 characters, the maxLength of EdRazaoSocial.
    EXPECT_EQ(w("EdRazaoSocial")->text(), "COMPANHIA BRASILEIRA DE DISTRIBUICAO DE ");
    EXPECT_EQ(w("EdFone")->text(), "4832221100") << "two numbers do not fit the column: the first stays";
}

namespace {
// Passes every message on and notes whether the busy cursor was up while it was shown.
class CursorNasMensagens final : public MessageSink {
public:
    // Installs itself as the message sink and keeps the previous sink; the destructor puts the
    // previous one back. Instances must therefore be destroyed in the reverse order of their
    // creation.
    CursorNasMensagens() : m_seguinte(messageSink()) { setMessageSink(this); }
    ~CursorNasMensagens() override { setMessageSink(m_seguinte); }
    void show(const QString& caption, const QString& text, MsgIcon icon) override
    {
        // Records whether a busy override cursor was set while each message was shown.
        ocupado << (QApplication::overrideCursor() != nullptr);
        m_seguinte->show(caption, text, icon);
    }
    bool ask(const QString& caption, const QString& text, MsgDefault padrao) override
    {
        return m_seguinte->ask(caption, text, padrao);
    }
    QList<bool> ocupado;

private:
    MessageSink* m_seguinte;
};
}  // namespace

TEST_F(ClienteNovoTest, AMissingMemberIsReportedUnderTheNormalCursor)
{
    // The registry answer lacks its telefone member.
    servicos.respostaEmpresa() = StubHttpServer::json(empresaReceitaWs({}, {"telefone"}));
    clica("btnNovo");
    // Created after btnNovo, so only the lookup's messages are recorded; mensagens still gets them
    // through the chain.
    CursorNasMensagens cursor;
    digitaESai("EdCnpj", "11222333000181");
    ASSERT_EQ(mensagens.entries.size(), 2);
    EXPECT_TRUE(mensagens.entries[0].text.startsWith("Erro Retorno JSon. Campo: telefone "));
    EXPECT_EQ(mensagens.entries[0].caption, "Vortan");
    EXPECT_EQ(mensagens.entries[1].text, QString::fromUtf8("ATENÇÃO\r\nFavor conferir os dados do cliente."));
    // Neither message was shown under the busy cursor.
    EXPECT_EQ(cursor.ocupado, (QList<bool>{false, false}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor is not left behind";
    // the lookup went on past the member
    EXPECT_EQ(w("EdRazaoSocial")->text(), "DISTRIBUIDORA SABOR DO SUL LTDA");
    EXPECT_EQ(w("EdFone")->text(), "");
    // The municipality code still comes from the postal-code service.
    EXPECT_EQ(tela->CodigoMunicipio, 4205407);
    EXPECT_EQ(nomeFocado(), "EdIncEst");
}
