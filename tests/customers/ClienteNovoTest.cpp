/*
 * Widget tests of the new-customer screen: the opening list, the digit-only boxes and their exit
 * checks, and the CNPJ lookup against the stubbed registry and postal-code services. They also
 * cover the city search, the ordered save checks, the insert, the entry kept across Novo and
 * Cancelar, and delete with confirmation. Each test drives the screen through the fixture and
 * reads the results from the boxes, the focused widget, the recorded messages and the database.
 * The seeded database holds 6 customers, of which only 100001 is a new one of representative 7.
 */
#include "ClienteNovoFixture.h"

TEST_F(ClienteNovoTest, OpensOnTheListOfTheRepresentativesNewCustomers)
{
    auto* pc = w<QTabWidget>("PageControl1");
    EXPECT_EQ(pc->currentWidget()->objectName(), "tsConsulta");
    EXPECT_TRUE(pc->isTabVisible(pc->indexOf(w<QWidget>("tsConsulta"))));
    EXPECT_FALSE(pc->isTabVisible(pc->indexOf(w<QWidget>("tSCadastro"))));
    const auto* lista = w<QTableView>("DBGrid1")->model();
    // Only representative 7's new customer, 100001, is listed.
    ASSERT_EQ(lista->rowCount(), 1);
    EXPECT_EQ(lista->index(0, 0).data(Qt::EditRole).toLongLong(), 100001);
    EXPECT_EQ(lista->headerData(6, Qt::Horizontal).toString(), "MUNICIPIO");
    EXPECT_EQ(lista->index(0, 6).data().toString(), "BLUMENAU");
    EXPECT_EQ(w<QDateEdit>("DataFundacao")->date(), QDate::currentDate());
    // The seed has three states.
    EXPECT_EQ(w<QComboBox>("DbEstado")->count(), 3);
    // No municipality is chosen until a lookup or a city search sets one.
    EXPECT_EQ(tela->CodigoMunicipio, 0);
    EXPECT_EQ(tela->windowTitle(), "Cadastro de Clientes Novos");
    EXPECT_FALSE(w<QGroupBox>("GbConsultaEstado")->isVisible());
    // The municipality box is read-only, filled only by a lookup or the city search.
    EXPECT_FALSE(w("EdMunicipio")->isEnabled());
}

TEST_F(ClienteNovoTest, NumberBoxesTakeOnlyDigits)
{
    clica("btnNovo");
    struct Caso {
        const char* caixa;
        const char* digitado;
        const char* fica;
    };
    // Non-digits are dropped and digits past each box's limit are cut off. Here CNPJ keeps 14, CEP
    // 8, fone and celular 11; "+55" becomes "55".
    const Caso casos[] = {
        {"EdCnpj", "12.345a678/0001-95", "12345678000195"},
        {"EdCnpj", "123456780001950000", "12345678000195"},
        {"EdIncEst", "255.123.456 x", "255123456"},
        {"EdCep", "88010-0019999", "88010001"},
        {"EdFone", "(48) 3222-1100 99", "48322211009"},
        {"EdCelular", "48 9 9988-7766", "48999887766"},
        {"EdFax", "+55", "55"},
    };
    for (const Caso& c : casos) {
        QLineEdit* e = w(c.caixa);
        e->clear();
        e->setFocus();
        QTest::keyClicks(e, QString::fromUtf8(c.digitado));
        EXPECT_EQ(e->text(), c.fica) << c.caixa << " " << c.digitado;
    }
    // Backspace removes the last digit, so editing still works under the filter.
    QTest::keyClick(w("EdFax"), Qt::Key_Backspace);
    EXPECT_EQ(w("EdFax")->text(), "5");

    // pasted text keeps its digits
    QApplication::clipboard()->setText("11.222.333/0001-81");
    w("EdCnpj")->clear();
    w("EdCnpj")->setFocus();
    // Pasted text goes through the same digit filter as typed text.
    w("EdCnpj")->paste();
    EXPECT_EQ(w("EdCnpj")->text(), "11222333000181");
    // text boxes are as wide as their columns
    EXPECT_EQ(w("EdRazaoSocial")->maxLength(), 40);
    EXPECT_EQ(w("EdFantasia")->maxLength(), 20);
}

TEST_F(ClienteNovoTest, ShortNumbersAreRefusedOnLeavingTheBox)
{
    clica("btnNovo");
    struct Caso {
        const char* caixa;
        const char* texto;
        const char* mensagem;  // nullptr: accepted
    };
    // On exit, CEP needs 8 digits, and fone, celular and fax need at least 10. An empty fax
    // passes.
    const Caso casos[] = {
        {"EdCep", "8801000", "Cep com formato errado, verifique!"},
        {"EdCep", "88010001", nullptr},
        {"EdFone", "483222110", "Fone precisa estar no formato (99)99999999 com 10 digitos , verifique!"},
        {"EdFone", "4832221100", nullptr},
        {"EdCelular", "489998877", "Celular precisa estar no formato (99)99999999 com 10 digitos , verifique!"},
        {"EdCelular", "48999887766", nullptr},
        {"EdFax", "1", "Fax precisa estar no formato (99)99999999 com 10 digitos , verifique!"},
        {"EdFax", "", nullptr},
    };
    for (const Caso& c : casos) {
        mensagens.clear();
        digitaESai(c.caixa, QString::fromLatin1(c.texto));
        if (c.mensagem) {
            EXPECT_EQ(mensagens.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.caixa << " " << c.texto;
            // A refused box keeps focus, so the Tab did not move on.
            EXPECT_EQ(nomeFocado(), c.caixa) << c.texto;
        } else {
            EXPECT_TRUE(mensagens.entries.isEmpty()) << c.caixa << " " << c.texto;
            // An accepted box lets Tab move focus on.
            EXPECT_NE(nomeFocado(), c.caixa) << c.texto;
        }
    }
}

TEST_F(ClienteNovoTest, LeavingTheCnpjLooksTheCompanyUpAndFillsTheEntryPage)
{
    clica("btnNovo");
    digitaESai("EdCnpj", "11222333000181");
    // After a clean lookup, the only message is the reminder to check the data.
    EXPECT_EQ(mensagens.texts(), QStringList{"ATENÇÃO\r\nFavor conferir os dados do cliente."});
    EXPECT_EQ(mensagens.entries.value(0).caption, "Vortan");
    EXPECT_EQ(w("EdRazaoSocial")->text(), "DISTRIBUIDORA SABOR DO SUL LTDA");
    EXPECT_EQ(w("EdFantasia")->text(), "SABOR DO SUL");
    EXPECT_EQ(w("EdEndereco")->text(), "RUA FELIPE SCHMIDT");
    EXPECT_EQ(w("EdNumero")->text(), "515");
    EXPECT_EQ(w("EdBairro")->text(), "CENTRO");
    EXPECT_EQ(w("EdCep")->text(), "88010001");
    EXPECT_EQ(w("EdFone")->text(), "4832221100");
    EXPECT_EQ(w("EdMunicipio")->text(), "FLORIANOPOLIS");
    EXPECT_EQ(w<QComboBox>("DbEstado")->currentText(), "SC");
    // The state id is kept as a string, "42" for SC.
    EXPECT_EQ(tela->IdEstado, "42");
    EXPECT_EQ(tela->CodigoMunicipio, 4205407);
    // Focus goes to the state registration, the first box the lookup leaves empty.
    EXPECT_EQ(nomeFocado(), "EdIncEst");
    // The registry request asks for JSON.
    EXPECT_EQ(servicos.servidor.requests.value(0).headers.value("accept"), "application/json");

    completaEGrava();
    EXPECT_EQ(mensagens.texts(), QStringList{"Cliente cadastrado com sucesso!"});
    QSqlQuery q = db.query("SELECT * FROM cliente WHERE cnpj = '11222333000181'");
    ASSERT_TRUE(q.next());
    // New customers get ids above 100000, unlike the established 11 and 12.
    EXPECT_GT(q.value("id").toLongLong(), 100000);
    EXPECT_EQ(q.value("id_municipio").toLongLong(), 4205407);
    EXPECT_EQ(q.value("estado").toString(), "SC");
}

TEST_F(ClienteNovoTest, CnpjExitChecksInTheirOrder)
{
    clica("btnNovo");
    // a CPF: only the duplicate check
    digitaESai("EdCnpj", "52998224725");
    EXPECT_TRUE(mensagens.entries.isEmpty());
    EXPECT_TRUE(servicos.servidor.requests.isEmpty());

    // wrong check digit, and a 13-digit number: refused before any lookup
    for (const char* cnpj : {"11222333000182", "1122233300018"}) {
        mensagens.clear();
        digitaESai("EdCnpj", QString::fromLatin1(cnpj));
        ASSERT_EQ(mensagens.entries.size(), 1) << cnpj;
        EXPECT_EQ(mensagens.entries[0].text, "CNPJ Reprovado");
        EXPECT_EQ(mensagens.entries[0].caption, "Vortan");
        EXPECT_EQ(mensagens.entries[0].icon, MsgIcon::Information);
        EXPECT_EQ(nomeFocado(), "EdCnpj");
        EXPECT_TRUE(servicos.servidor.requests.isEmpty()) << cnpj;
    }

    // registered already: warned, and still validated and looked up
    mensagens.clear();
    // This CNPJ belongs to a seeded customer; its stub answers 429 with an ERROR body.
    servicos.respostas["/v1/cnpj/27315948000192"] =
        StubHttpServer::json(R"({"status":"ERROR","message":"Too many requests, please try again later."})", 429);
    digitaESai("EdCnpj", "27315948000192");
    ASSERT_EQ(mensagens.entries.size(), 1);
    // The duplicate is only a warning: the request below shows the lookup still ran.
    EXPECT_EQ(mensagens.entries[0].text, "Cliente já cadastrado com este CNPJ, impossível proseguir!");
    EXPECT_EQ(mensagens.entries[0].caption, "Atenção");
    EXPECT_EQ(mensagens.entries[0].icon, MsgIcon::Information);
    EXPECT_EQ(servicos.caminhos(), QList<QByteArray>{"/v1/cnpj/27315948000192"});
    EXPECT_EQ(w("EdRazaoSocial")->text(), "") << "an ERROR answer fills nothing";
    // Focus still moves on as after a lookup.
    EXPECT_EQ(nomeFocado(), "EdIncEst");
}

TEST_F(ClienteNovoTest, FailedLookupsFillNothingAndStoreNothing)
{
    clica("btnNovo");
    StubHttpServer::Response lenta = StubHttpServer::json(empresaReceitaWs());
    // The 4000 ms delay is longer than the 1500 ms limit set in SetUp, so the lookup times out.
    lenta.delayMs = 4000;
    servicos.respostaEmpresa() = lenta;
    const int antes = clientes();
    digitaESai("EdCnpj", "11222333000181");
    ASSERT_EQ(mensagens.entries.size(), 1);
    EXPECT_TRUE(mensagens.entries[0].text.startsWith("Erro função ConsultaCNPJ: ")) << mensagens.last().toStdString();
    EXPECT_TRUE(mensagens.entries[0].text.contains("não respondeu"));
    EXPECT_EQ(w("EdRazaoSocial")->text(), "");
    EXPECT_EQ(tela->CodigoMunicipio, 0);

    mensagens.clear();
    // A cut-off JSON body.
    servicos.respostaEmpresa() = StubHttpServer::json("{\"nome\": \"ABC");
    digitaESai("EdCnpj", "11222333000181");
    EXPECT_EQ(mensagens.entries.size(), 1);
    EXPECT_TRUE(mensagens.last().contains("resposta inválida"));
    EXPECT_EQ(w("EdRazaoSocial")->text(), "");
    // Neither failed lookup wrote a customer.
    EXPECT_EQ(clientes(), antes);
}

TEST_F(ClienteNovoTest, UnknownPostalCodeNeedsACityFromTheSearch)
{
    // The postal-code service answers that the code is unknown, so the company fills in but no
    // municipality code is set.
    servicos.respostaCep() = StubHttpServer::json(R"({"erro": true})");
    clica("btnNovo");
    digitaESai("EdCnpj", "11222333000181");
    EXPECT_EQ(mensagens.texts(), QStringList{"ATENÇÃO\r\nFavor conferir os dados do cliente."});
    EXPECT_EQ(tela->CodigoMunicipio, 0);
    EXPECT_EQ(w("EdMunicipio")->text(), "FLORIANOPOLIS");
    completaEGrava();
    // Every other check passes, so the last one, code 0, refuses the save; the count stays at the
    // seeded 6.
    EXPECT_EQ(mensagens.texts(), QStringList{"Municipio não foi carregado, verifique!"});
    EXPECT_EQ(clientes(), 6);

    // the city search: state entered, left, a name typed, a city taken with Space
    w("EdBairro")->setFocus();
    // Tab from Bairro enters the state combo, whose popup is then closed.
    QTest::keyClick(w("EdBairro"), Qt::Key_Tab);
    auto* estado = w<QComboBox>("DbEstado");
    estado->hidePopup();
    EXPECT_EQ(nomeFocado(), "DbEstado");
    EXPECT_EQ(estado->currentText(), "SC") << "head office's state";
    EXPECT_EQ(w("EdMunicipio")->text(), "") << "entering the state box empties the municipality";
    // Leaving the state combo opens the city search with focus in its box.
    QTest::keyClick(estado, Qt::Key_Tab);
    EXPECT_TRUE(w<QGroupBox>("GbConsultaEstado")->isVisible());
    EXPECT_EQ(nomeFocado(), "EdConsultaCidade");
    // A partial name, matched against SC's municipalities.
    QTest::keyClicks(w("EdConsultaCidade"), "palh");
    QTest::keyClick(w("EdConsultaCidade"), Qt::Key_Tab);
    auto* cidades = w<QTableView>("DBGrid2");
    ASSERT_EQ(cidades->model()->rowCount(), 1);
    EXPECT_EQ(cidades->model()->index(0, 3).data().toString(), "PALHOCA");
    cidades->setFocus();
    // Space takes the current row: it fills the name and code, hides the search and moves on to
    // CEP.
    QTest::keyClick(cidades, Qt::Key_Space);
    EXPECT_EQ(w("EdMunicipio")->text(), "PALHOCA");
    EXPECT_EQ(tela->CodigoMunicipio, 4211900);
    EXPECT_FALSE(w<QGroupBox>("GbConsultaEstado")->isVisible());
    EXPECT_EQ(nomeFocado(), "EdCep");

    mensagens.clear();
    clica("btnGravar");
    EXPECT_EQ(mensagens.texts(), QStringList{"Cliente cadastrado com sucesso!"});
    EXPECT_EQ(db.scalar("SELECT id_municipio FROM cliente WHERE cnpj = '11222333000181'").toLongLong(), 4211900);
}

TEST_F(ClienteNovoTest, CitySearchTakesTheTypedNameAsAValue)
{
    clica("btnNovo");
    mensagens.clear();
    // The search needs a state first and sends focus back to the combo.
    clica("BitBtn2");
    EXPECT_EQ(mensagens.texts(), QStringList{"Estado não foi digitado, verifique!"});
    EXPECT_EQ(nomeFocado(), "DbEstado");

    // Both the held id and the combo are set, as a state choice would set them.
    tela->IdEstado = "42";
    selecionaEstado("SC");
    mensagens.clear();
    clica("BitBtn2");
    EXPECT_TRUE(mensagens.entries.isEmpty());
    EXPECT_EQ(nomeFocado(), "EdConsultaCidade");
    auto* cidades = w<QTableView>("DBGrid2");
    // The name contains a backslash, to test that backslashes in the typed text are matched
    // literally.
    db.execute("INSERT INTO municipio (ID, codigo, nome, id_uf, fk_estado_id) VALUES (4202107, 4202107, :n, 42, 42)",
               {{"n", "BARRA\\ VELHA"}});
    const QStringList barra{"BARRA\\ VELHA"};
    // Quote and UNION text find nothing, showing the typed name is bound as a value; each
    // backslash form finds only the inserted name.
    const QList<std::pair<const char*, QStringList>> buscas{
        {"x' OR '1'='1", {}}, {"%' UNION SELECT 1,2,3,4 -- ", {}},
        // a backslash, trailing included, is searched as typed
        {"\\", barra}, {"barra\\", barra}, {"a\\ v", barra}};
    for (const auto& [texto, achadas] : buscas) {
        w("EdConsultaCidade")->setText(QString::fromLatin1(texto));
        // The exit handler is called directly instead of through Tab.
        tela->EdConsultaCidadeExit();
        QStringList nomes;
        for (int r = 0; r < cidades->model()->rowCount(); ++r)
            nomes << cidades->model()->index(r, 3).data().toString();
        EXPECT_EQ(nomes, achadas) << texto;
    }
    w("EdConsultaCidade")->setText("");
    tela->EdConsultaCidadeExit();
    // An empty name lists all of SC: the seeded ones plus the inserted one.
    EXPECT_EQ(cidades->model()->rowCount(), 5) << "every municipality of SC";
    EXPECT_EQ(w<QComboBox>("DbEstado")->currentText(), "SC");
    // "Incluir Cidade" takes the current row
    cidades->setFocus();
    cidades->setCurrentIndex(cidades->model()->index(1, 0));
    const QString cidade = cidades->model()->index(1, 3).data().toString();
    // BitBtn3 copies the current row's name into the municipality box.
    clica("BitBtn3");
    EXPECT_EQ(w("EdMunicipio")->text(), cidade);
    clica("BitBtn2");
    // BitBtn2 reopens the search and BitBtn1 closes it.
    clica("BitBtn1");
    EXPECT_FALSE(w<QGroupBox>("GbConsultaEstado")->isVisible());
}

TEST_F(ClienteNovoTest, SaveChecksRunInOrderAndStoreNothing)
{
    struct Caso {
        const char* mensagem;
        const char* foco;  // nullptr: stays where it was
        std::function<void(ClienteNovoTest&)> quebra;
    };
    // Builds a breaker that empties one box.
    auto vazio = [](const char* caixa) { return [caixa](ClienteNovoTest& t) { t.w(caixa)->clear(); }; };
    // The rows follow the order of the save checks. A null focus marks the CEP and
    // municipality-code checks, which move focus nowhere.
    const std::vector<Caso> casos = {
        {"Cep inválido, verifique!", nullptr, [](ClienteNovoTest& t) { t.w("EdCep")->setText("8901000"); }},
        {"Cnpj não foi digitado, verifique!", "EdCnpj", vazio("EdCnpj")},
        {"I.E. não foi digitada, verifique!", "EdIncEst", vazio("EdIncEst")},
        {"Razão Social não foi digitada, verifique!", "EdRazaoSocial", vazio("EdRazaoSocial")},
        {"Nome Fantasia não foi digitado, verifique!", "EdFantasia", vazio("EdFantasia")},
        {"Endereço não foi digitado, verifique!", "EdEndereco", vazio("EdEndereco")},
        {"Número não foi digitado, verifique!", "EdNumero", vazio("EdNumero")},
        {"Bairro não foi digitado, verifique!", "EdBairro", vazio("EdBairro")},
        {"Estado não foi selecionado, verifique!", "DbEstado",
         [](ClienteNovoTest& t) { t.w<QComboBox>("DbEstado")->setCurrentIndex(-1); }},
        {"Municipio não foi seleciona, verifique!", "DbEstado", vazio("EdMunicipio")},
        {"Fone não foi digitado, verifique!", "EdFone", vazio("EdFone")},
        {"Contato não foi digitado, verifique!", "EdContato", vazio("EdContato")},
        {"E-Mail não foi digitado, verifique!", "EdEmail", vazio("EdEmail")},
        {"E-Mail NF-e não foi digitado, verifique!", "EdEmailNFe", vazio("EdEmailNFe")},
        {"Municipio não foi carregado, verifique!", nullptr, [](ClienteNovoTest& t) { t.tela->CodigoMunicipio = 0; }},
    };
    const int antes = clientes();
    // Breaking check i and every later one shows check i's message: the order holds.
    for (size_t i = 0; i < casos.size(); ++i) {
        preencheValido();
        for (size_t j = i; j < casos.size(); ++j)
            casos[j].quebra(*this);
        // Focus starts on the save button, so the null-focus cases show that focus stayed there.
        w<QPushButton>("btnGravar")->setFocus();
        mensagens.clear();
        clica("btnGravar");
        EXPECT_EQ(mensagens.texts(), QStringList{QString::fromUtf8(casos[i].mensagem)}) << i + 1;
        EXPECT_EQ(mensagens.entries.value(0).caption, "Atenção");
        EXPECT_EQ(nomeFocado(), casos[i].foco ? casos[i].foco : "btnGravar") << i + 1;
    }
    EXPECT_EQ(clientes(), antes);
    // the CEP must have exactly 8 characters, also when longer text was put there
    preencheValido();
    w("EdCep")->setText("880100011");
    mensagens.clear();
    clica("btnGravar");
    EXPECT_EQ(mensagens.texts(), QStringList{"Cep inválido, verifique!"});
    EXPECT_EQ(clientes(), antes);
}

TEST_F(ClienteNovoTest, InsertStoresEveryValueAndAQuotedNameExactly)
{
    preencheValido();
    // Quotes, an apostrophe, a backslash and non-ASCII letters must be stored exactly as typed.
    const QString nome = QString::fromUtf8("PADARIA \"D'OESTE\" \\ PÃO");
    w("EdRazaoSocial")->setText(nome);
    w("EdFantasia")->setText("O'Brien\\");
    // Index 1 is stored as tributacao "2", and index 0, below, as "1".
    w<QComboBox>("cbTributacao")->setCurrentIndex(1);
    w<QCheckBox>("cbConsumidorFinal")->setChecked(true);
    EXPECT_EQ(w<QCheckBox>("cbConsumidorFinal")->text(), QStringLiteral("Cliente é consumidor Final"));
    clica("btnGravar");
    EXPECT_EQ(mensagens.texts(), QStringList{"Cliente cadastrado com sucesso!"});
    // A save returns to the list page and empties the boxes.
    EXPECT_EQ(pagina(), "tsConsulta");
    EXPECT_EQ(w("EdRazaoSocial")->text(), "") << "boxes emptied";
    EXPECT_EQ(w("EdCnpj")->text(), "");

    QSqlQuery q = db.query("SELECT * FROM cliente WHERE cnpj = '12345678000195'");
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value("id").toLongLong(), 100000);
    EXPECT_EQ(q.value("razao_social").toString(), nome);
    EXPECT_EQ(q.value("nome_fantasia").toString(), "O'Brien\\");
    EXPECT_EQ(q.value("inscricao_estadual").toString(), "255123456");
    EXPECT_EQ(q.value("id_municipio").toLongLong(), 4202404);
    EXPECT_EQ(q.value("estado").toString(), "SC");
    EXPECT_EQ(q.value("cep").toString(), "89010000");
    EXPECT_EQ(q.value("bairro").toString(), "CENTRO");
    EXPECT_EQ(q.value("endereco").toString(), "RUA XV DE NOVEMBRO");
    EXPECT_EQ(q.value("numero").toString(), "120");
    EXPECT_EQ(q.value("fone").toString(), "4733221100");
    EXPECT_EQ(q.value("celular").toString(), "47999887766");
    EXPECT_EQ(q.value("fax").toString(), "");
    EXPECT_EQ(q.value("contato").toString(), "JOANA");
    EXPECT_EQ(q.value("email").toString(), "compras@central.com.br");
    EXPECT_EQ(q.value("email_nfe").toString(), "nfe@central.com.br");
    EXPECT_EQ(q.value("data_fundacao").toDate(), QDate(2001, 5, 15));
    // Values the insert supplies itself: payment term 28 and no boleto discount.
    EXPECT_EQ(q.value("codigo_prazo").toInt(), 28);
    EXPECT_EQ(q.value("tributacao").toString(), "2");
    EXPECT_EQ(q.value("codigo_representante").toInt(), 7);
    EXPECT_EQ(q.value("porc_desconto_boleto").toDouble(), 0.0);
    EXPECT_EQ(q.value("ConsumidorFinal").toInt(), 1);
    // Columns the insert leaves null.
    for (const char* nulo : {"tipo", "obs", "tipo_pagamento", "senha_lojavirtual", "status", "codigo_tabela"})
        EXPECT_TRUE(q.value(nulo).isNull()) << nulo;

    // the list shows it
    const auto* lista = w<QTableView>("DBGrid1")->model();
    // The list now holds 100001 plus the new customer.
    ASSERT_EQ(lista->rowCount(), 2);
    EXPECT_EQ(lista->index(1, 1).data().toString(), nome);

    // "Normal" and an unchecked box
    preencheValido();
    w("EdCnpj")->setText("98765432000198");
    EXPECT_EQ(w<QCheckBox>("cbConsumidorFinal")->text(), QStringLiteral("Cliente NÃO é consumidor Final")) << "Novo unchecks it";
    w<QComboBox>("cbTributacao")->setCurrentIndex(0);
    clica("btnGravar");
    q = db.query("SELECT tributacao, ConsumidorFinal FROM cliente WHERE cnpj = '98765432000198'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "1");
    EXPECT_EQ(q.value(1).toInt(), 0);
}

TEST_F(ClienteNovoTest, ADuplicateCnpjIsRefusedByTheServerAndTheEntryStays)
{
    preencheValido();
    // A seeded customer's CNPJ; setText runs no lookup, so only the save sees the duplicate.
    w("EdCnpj")->setText("27315948000192");
    const int antes = clientes();
    clica("btnGravar");
    ASSERT_EQ(mensagens.entries.size(), 1);
    EXPECT_EQ(mensagens.entries[0].text, "Cliente já cadastrado com este cnpj, impossível fazer novo cadastro!");
    EXPECT_EQ(mensagens.entries[0].caption, "Atenção");
    // The save refusal is an Error, unlike the Information warning on exit.
    EXPECT_EQ(mensagens.entries[0].icon, MsgIcon::Error);
    EXPECT_EQ(clientes(), antes);
    EXPECT_EQ(w("EdRazaoSocial")->text(), "MERCADO CENTRAL LTDA");
    // The entry page stays filled so the user can correct it.
    EXPECT_EQ(pagina(), "tSCadastro");

    // a value too long for its column is another error, shown as it is
    mensagens.clear();
    w("EdCnpj")->setText("12345678000195");
    // Twenty digits are set directly, past the typing filter, and are too long for the column.
    w("EdFone")->setText("48322211004832221100");
    clica("btnGravar");
    ASSERT_EQ(mensagens.entries.size(), 1);
    EXPECT_TRUE(mensagens.last().startsWith("Exception message = ")) << mensagens.last().toStdString();
    EXPECT_EQ(clientes(), antes);
}

TEST_F(ClienteNovoTest, NovoAndCancelarKeepTheEntry)
{
    clica("btnNovo");
    auto* pc = w<QTabWidget>("PageControl1");
    EXPECT_EQ(pc->currentWidget()->objectName(), "tSCadastro");
    EXPECT_FALSE(pc->isTabVisible(pc->indexOf(w<QWidget>("tsConsulta"))));
    w("EdRazaoSocial")->setText("RASCUNHO");
    // Clicking toggles the box and its label.
    w<QCheckBox>("cbConsumidorFinal")->click();
    EXPECT_EQ(w<QCheckBox>("cbConsumidorFinal")->text(), QStringLiteral("Cliente é consumidor Final"));
    // BitBtn6 goes back to the list without saving.
    clica("BitBtn6");
    EXPECT_EQ(pc->currentWidget()->objectName(), "tsConsulta");
    clica("btnNovo");
    // The typed text survives, but Novo unchecks consumidor final.
    EXPECT_EQ(w("EdRazaoSocial")->text(), "RASCUNHO");
    EXPECT_FALSE(w<QCheckBox>("cbConsumidorFinal")->isChecked());
    EXPECT_EQ(w<QCheckBox>("cbConsumidorFinal")->text(), QStringLiteral("Cliente NÃO é consumidor Final"));
    // opening the screen again empties it
    tela->hide();
    tela->show();
    EXPECT_EQ(w("EdRazaoSocial")->text(), "");
    EXPECT_EQ(pc->currentWidget()->objectName(), "tsConsulta");
}

TEST_F(ClienteNovoTest, DeleteAsksFirstAndRemovesTheSelectedCustomer)
{
    banco.run("INSERT INTO cliente (id, razao_social, cnpj, id_municipio, codigo_representante) VALUES "
              "(100005, 'SEGUNDO NOVO', '98765432000198', 4205407, 7)");
    // Reloads the list so that it picks up the row inserted directly.
    tela->ConsultaClientesNovos();
    auto* grade = w<QTableView>("DBGrid1");
    ASSERT_EQ(grade->model()->rowCount(), 2);
    grade->setCurrentIndex(grade->model()->index(1, 0));

    // The confirmation will be answered no.
    mensagens.answers.enqueue(false);
    clica("btnExcluir");
    ASSERT_EQ(mensagens.entries.size(), 1);
    EXPECT_TRUE(mensagens.entries[0].question);
    EXPECT_EQ(mensagens.entries[0].text, "Deseja excluir este registro?");
    EXPECT_EQ(mensagens.entries[0].caption, "Atenção");
    // Declined: the 6 seeded customers plus the inserted one remain.
    EXPECT_EQ(clientes(), 7);

    grade->setCurrentIndex(grade->model()->index(1, 0));
    mensagens.answers.enqueue(true);
    clica("btnExcluir");
    EXPECT_EQ(clientes(), 6);
    EXPECT_FALSE(db.scalar("SELECT id FROM cliente WHERE id = 100005").isValid());
    EXPECT_TRUE(db.scalar("SELECT id FROM cliente WHERE id = 100001").isValid());
    ASSERT_EQ(grade->model()->rowCount(), 1);

    // with an empty list nothing is asked nor deleted
    grade->setCurrentIndex(grade->model()->index(0, 0));
    // Removes the remaining new customer, leaving the list empty.
    clica("btnExcluir");
    EXPECT_EQ(grade->model()->rowCount(), 0);
    mensagens.clear();
    // With an empty list, nothing is asked and nothing is deleted.
    clica("btnExcluir");
    EXPECT_TRUE(mensagens.entries.isEmpty());
    EXPECT_EQ(clientes(), 5);
}
