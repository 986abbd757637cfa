/*
 * Tests the save and exit checks of the new-customer screen as plain functions, with no widgets
 * involved. VerificaGravacao checks a whole FichaClienteNovo, and TamanhoCep, TamanhoFone,
 * TamanhoCelular, TamanhoFax and CnpjAprovado each check one box. Each returns a TVerificacao:
 * ok() means it passed, and otherwise it carries the message to show and the object name of the
 * control to return to. The save test breaks one field of a complete record at a time. It also
 * breaks them all together, to show that the first check in order is the one reported.
 */
#include "CadastroCliente.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// A customer with every box filled, as the registry and the user leave it.
FichaClienteNovo fichaCompleta()
{
    // The inner braces fill the part a registry lookup leaves. 4205407 is the municipality code
    // that the widget tests pair with FLORIANOPOLIS, and 11222333000181 is a CNPJ that passes the
    // check-digit test.
    FichaClienteNovo f{{"MERCADO BOA VIZINHANCA LTDA", "BOA VIZINHANCA", "11222333000181", "255123456", 4205407, "SC",
                         "88010000", "CENTRO", "RUA DAS FLORES", "100", "4832221100", "", "", "JOANA",
                         "compras@boavizinhanca.com.br", "nfe@boavizinhanca.com.br"}};
    // The state id and city name are set apart from the list, as a state and city choice would set
    // them. 42 is the id the widget tests pair with SC.
    f.idEstado = 42;
    f.municipio = "FLORIANOPOLIS";
    return f;
}
}  // namespace

// Each save check names its message and the control to go back to; a save stops at the
// first that fails, in this order.
TEST(CadastroClienteTest, SaveChecksRunInOrderAndNameTheirControl)
{
    // Baseline: the complete record passes, so in each case below the failure comes only from the
    // one field that case breaks.
    EXPECT_TRUE(CadastroClienteNovo::VerificaGravacao(fichaCompleta()).ok());
    struct Case {
        std::function<void(FichaClienteNovo&)> estraga;
        const char* mensagem;
        const char* controle;
    };
    // The rows must follow the order of the checks in VerificaGravacao, because the final
    // assertion relies on the CEP check coming first. An empty control means there is no box to go
    // back to, and both the state check and the municipality check point to DbEstado.
    const Case cases[] = {
        {[](auto& f) { f.cep = "8801000"; }, "Cep inválido, verifique!", ""},
        {[](auto& f) { f.cnpj.clear(); }, "Cnpj não foi digitado, verifique!", "EdCnpj"},
        {[](auto& f) { f.inscricao_estadual.clear(); }, "I.E. não foi digitada, verifique!", "EdIncEst"},
        {[](auto& f) { f.razao_social.clear(); }, "Razão Social não foi digitada, verifique!", "EdRazaoSocial"},
        {[](auto& f) { f.nome_fantasia.clear(); }, "Nome Fantasia não foi digitado, verifique!", "EdFantasia"},
        {[](auto& f) { f.endereco.clear(); }, "Endereço não foi digitado, verifique!", "EdEndereco"},
        {[](auto& f) { f.numero.clear(); }, "Número não foi digitado, verifique!", "EdNumero"},
        {[](auto& f) { f.bairro.clear(); }, "Bairro não foi digitado, verifique!", "EdBairro"},
        {[](auto& f) { f.idEstado = 0; }, "Estado não foi selecionado, verifique!", "DbEstado"},
        {[](auto& f) { f.municipio.clear(); }, "Municipio não foi seleciona, verifique!", "DbEstado"},
        {[](auto& f) { f.fone.clear(); }, "Fone não foi digitado, verifique!", "EdFone"},
        {[](auto& f) { f.contato.clear(); }, "Contato não foi digitado, verifique!", "EdContato"},
        {[](auto& f) { f.email.clear(); }, "E-Mail não foi digitado, verifique!", "EdEmail"},
        {[](auto& f) { f.email_nfe.clear(); }, "E-Mail NF-e não foi digitado, verifique!", "EdEmailNFe"},
        {[](auto& f) { f.id_municipio = 0; }, "Municipio não foi carregado, verifique!", ""},
    };
    // todasErradas takes every break in turn, so after the loop every check fails at once.
    FichaClienteNovo todasErradas = fichaCompleta();
    for (const Case& c : cases) {
        FichaClienteNovo f = fichaCompleta();
        c.estraga(f);
        c.estraga(todasErradas);
        // f carries only this case's break, so exactly this check fails.
        const TVerificacao v = CadastroClienteNovo::VerificaGravacao(f);
        EXPECT_EQ(v.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(v.controle, QString::fromLatin1(c.controle)) << c.mensagem;
    }
    // With all fields broken, the first check, the CEP length, is the only one reported.
    EXPECT_EQ(CadastroClienteNovo::VerificaGravacao(todasErradas).mensagem, "Cep inválido, verifique!");
}

TEST(CadastroClienteTest, BoxChecksOnExit)
{
    EXPECT_TRUE(CadastroClienteNovo::TamanhoCep("").ok());  // an empty box passes on exit
    EXPECT_TRUE(CadastroClienteNovo::TamanhoCep("88010000").ok());
    // Four digits where a CEP needs eight; the failure names the box to go back to.
    EXPECT_EQ(CadastroClienteNovo::TamanhoCep("8801").controle, "EdCep");
    EXPECT_TRUE(CadastroClienteNovo::TamanhoFone("4832221100").ok());
    // Nine digits, one short of the ten the phone format needs.
    EXPECT_EQ(CadastroClienteNovo::TamanhoCelular("483222110").controle, "EdCelular");
    EXPECT_EQ(CadastroClienteNovo::TamanhoFax("1").mensagem,
              "Fax precisa estar no formato (99)99999999 com 10 digitos , verifique!");
    EXPECT_TRUE(CadastroClienteNovo::CnpjAprovado("12345678901").ok());  // a CPF: no check digits
    EXPECT_TRUE(CadastroClienteNovo::CnpjAprovado("11222333000181").ok());
    // Changing the last digit from 1 to 2 breaks the check digit.
    EXPECT_EQ(CadastroClienteNovo::CnpjAprovado("11222333000182").mensagem, "CNPJ Reprovado");
}
