/*
 * Keeps the new-customer screen's rules and table work apart from its widgets. Single boxes get
 * length and CNPJ checks, a FichaClienteNovo gets a fixed sequence of save checks, and the save,
 * delete, report and spreadsheet operations run on the Database held by reference. Each check
 * returns a TVerificacao that passes when default-built and otherwise carries a message and the
 * objectName of the control to focus. VerificaGravacao runs the static checks and the
 * VerificaDigitado objects through one std::function table and stops at the first failure. The
 * table operations catch the database's exceptions, show a message and return false.
 */
#include "CadastroCliente.h"

#include "Cnpj.h"
#include "Exporta.h"
#include "Messages.h"
#include "Planilha.h"
#include "Relatorio.h"

#include <functional>

namespace {
// Caption of the message Grava shows when the insert hits the duplicate-key error.
const QString kAtencao = QStringLiteral("Atenção");
// ShowMessage's caption: the program's title.
const QString kPrograma = QStringLiteral("Vortan");

// Estados reads the id and sigla columns of each row, so the list comes out ordered by
// abbreviation.
const QString sqlEstados = QStringLiteral("select * from uf order by sigla");

// Shared rule of the on-exit length checks: an empty text passes, and so does any text of at least
// minimo characters. Punctuation counts toward the length. With minimo 8, "1234567" fails with the
// given message and control name, while "" and "12345678" both pass.
TVerificacao tamanho(const QString& texto, int minimo, const char* mensagem, const char* controle)
{
    if (texto.isEmpty() || texto.size() >= minimo)
        return {};
    return {QString::fromUtf8(mensagem), QString::fromLatin1(controle)};
}

}  // namespace

TVerificacao CadastroClienteNovo::TamanhoCep(const QString& cep)
{
    return tamanho(cep, 8, "Cep com formato errado, verifique!", "EdCep");
}

TVerificacao CadastroClienteNovo::TamanhoFone(const QString& fone)
{
    return tamanho(fone, 10, "Fone precisa estar no formato (99)99999999 com 10 digitos , verifique!", "EdFone");
}

TVerificacao CadastroClienteNovo::TamanhoCelular(const QString& celular)
{
    return tamanho(celular, 10, "Celular precisa estar no formato (99)99999999 com 10 digitos , verifique!",
                   "EdCelular");
}

TVerificacao CadastroClienteNovo::TamanhoFax(const QString& fax)
{
    return tamanho(fax, 10, "Fax precisa estar no formato (99)99999999 com 10 digitos , verifique!", "EdFax");
}

// The database is not queried for an empty text. The check fails only when ContaCnpj returns
// exactly 1.
TVerificacao CadastroClienteNovo::CnpjNovo(const QString& cnpj) const
{
    if (cnpj.isEmpty() || Clientes::ContaCnpj(m_db, cnpj) != 1)
        return {};
    return {QStringLiteral("Cliente já cadastrado com este CNPJ, impossível proseguir!"), QStringLiteral("EdCnpj")};
}

// The length tested is the whole text, separators included, so "12345678901" skips ValidaCNPJ
// while a formatted 14-character text goes through it.
TVerificacao CadastroClienteNovo::CnpjAprovado(const QString& cnpj)
{
    // up to 11 digits it is a person's CPF: no check digits
    if (cnpj.size() <= 11 || ValidaCNPJ(cnpj))
        return {};
    return {QStringLiteral("CNPJ Reprovado"), QStringLiteral("EdCnpj")};
}

// Unlike TamanhoCep, an empty CEP fails here, because the length must be exactly 8. No control is
// named for focus.
TVerificacao CadastroClienteNovo::CepValido(const FichaClienteNovo& f)
{
    return f.cep.size() == 8 ? TVerificacao{} : TVerificacao{QStringLiteral("Cep inválido, verifique!"), {}};
}

TVerificacao CadastroClienteNovo::EstadoSelecionado(const FichaClienteNovo& f)
{
    if (f.idEstado > 0)
        return {};
    return {QStringLiteral("Estado não foi selecionado, verifique!"), QStringLiteral("DbEstado")};
}

// A municipality name can be typed while id_municipio is still 0. This check catches that case,
// and since it is last in the save order, it is reported only after every text check has passed.
TVerificacao CadastroClienteNovo::MunicipioCarregado(const FichaClienteNovo& f)
{
    return f.id_municipio > 0 ? TVerificacao{} : TVerificacao{QStringLiteral("Municipio não foi carregado, verifique!"), {}};
}

// The member pointer selects which text of the record is tested. Only emptiness fails, so a text
// of spaces counts as typed. The message is read as UTF-8 and the control name as Latin-1.
TVerificacao VerificaDigitado::operator()(const FichaClienteNovo& f) const
{
    if (!(f.*campo).isEmpty())
        return {};
    return {QString::fromUtf8(mensagem), QString::fromLatin1(controle)};
}

namespace VerificaClienteNovo {
// Each object binds one field of FichaClienteNovo to its message and to the objectName of the box
// to focus when that field is empty.
const VerificaDigitado CnpjDigitado{&FichaClienteNovo::cnpj, "Cnpj não foi digitado, verifique!", "EdCnpj"};
const VerificaDigitado InscricaoDigitada{&FichaClienteNovo::inscricao_estadual, "I.E. não foi digitada, verifique!",
                                          "EdIncEst"};
const VerificaDigitado RazaoSocialDigitada{&FichaClienteNovo::razao_social,
                                            "Razão Social não foi digitada, verifique!", "EdRazaoSocial"};
const VerificaDigitado FantasiaDigitada{&FichaClienteNovo::nome_fantasia,
                                         "Nome Fantasia não foi digitado, verifique!", "EdFantasia"};
const VerificaDigitado EnderecoDigitado{&FichaClienteNovo::endereco, "Endereço não foi digitado, verifique!",
                                         "EdEndereco"};
const VerificaDigitado NumeroDigitado{&FichaClienteNovo::numero, "Número não foi digitado, verifique!", "EdNumero"};
const VerificaDigitado BairroDigitado{&FichaClienteNovo::bairro, "Bairro não foi digitado, verifique!", "EdBairro"};
// the municipality is chosen through the state
const VerificaDigitado MunicipioSelecionado{&FichaClienteNovo::municipio, "Municipio não foi seleciona, verifique!",
                                             "DbEstado"};
const VerificaDigitado FoneDigitado{&FichaClienteNovo::fone, "Fone não foi digitado, verifique!", "EdFone"};
const VerificaDigitado ContatoDigitado{&FichaClienteNovo::contato, "Contato não foi digitado, verifique!",
                                        "EdContato"};
const VerificaDigitado EmailDigitado{&FichaClienteNovo::email, "E-Mail não foi digitado, verifique!", "EdEmail"};
const VerificaDigitado EmailNFeDigitado{&FichaClienteNovo::email_nfe, "E-Mail NF-e não foi digitado, verifique!",
                                         "EdEmailNFe"};
}  // namespace VerificaClienteNovo

// Checks are listed in the order a save reports them. For example, a record with an 8-character
// CEP but no CNPJ and no company name returns CnpjDigitado's failure, and the company-name failure
// is not reported until the CNPJ is typed.
TVerificacao CadastroClienteNovo::VerificaGravacao(const FichaClienteNovo& f)
{
    using namespace VerificaClienteNovo;
    // std::function lets the static member functions and the VerificaDigitado function objects
    // share one array.
    const std::function<TVerificacao(const FichaClienteNovo&)> ordem[] = {
        CepValido,      CnpjDigitado,         InscricaoDigitada, RazaoSocialDigitada, FantasiaDigitada,
        EnderecoDigitado, NumeroDigitado,     BairroDigitado,    EstadoSelecionado,   MunicipioSelecionado,
        FoneDigitado,   ContatoDigitado,      EmailDigitado,     EmailNFeDigitado,    MunicipioCarregado,
    };
    for (const auto& verifica : ordem)
        if (TVerificacao v = verifica(f); !v.ok())
            return v;
    return {};
}

QList<QPair<int, QString>> CadastroClienteNovo::Estados() const
{
    QList<QPair<int, QString>> estados;
    QSqlQuery q = m_db.query(sqlEstados);
    while (q.next())
        estados.append({q.value(QStringLiteral("id")).toInt(), q.value(QStringLiteral("sigla")).toString()});
    return estados;
}

// f is taken by value, so stamping the representative code does not change the caller's record. A
// closed connection returns false before the try block, without showing a message.
bool CadastroClienteNovo::Grava(FichaClienteNovo f) const
{
    if (!m_db.isOpen())
        return false;
    f.codigo_representante = m_codigoRep;
    try {
        Clientes::GravaCliente(m_db, f);
        return true;
    } catch (const DbError& e) {
        // Native code 1062 gets the duplicate-CNPJ message. Any other database error shows its own
        // text.
        if (e.nativeCode() == Clientes::kChaveDuplicada)
            Mensagem(QStringLiteral("Cliente já cadastrado com este cnpj, impossível fazer novo cadastro!"), kAtencao,
                     MsgIcon::Error);
        else
            Mensagem(QStringLiteral("Exception message = ") + e.text(), kPrograma);
        return false;
    }
}

bool CadastroClienteNovo::Exclui(qint64 id) const
{
    try {
        Clientes::ExcluiCliente(m_db, id);
        return true;
    } catch (const DbError& e) {
        Mensagem(QStringLiteral("Erro função ExcluiCliente: ") + e.text());
        return false;
    }
}

void CadastroClienteNovo::CarregaRelatorio(TRelatorioImpresso& relatorio) const
{
    // The report's data is cleared before loading, so the rows of an earlier call are not kept.
    QSqlQuery q = m_db.query(Clientes::sqlRelatorioClientes, {{"i", m_codigoRep}});
    relatorio.limpaDados();
    relatorio.carrega(q);
}

// Row 1 holds the 11 titles, and data starts at row 2. Column 1 is the id, written as a number.
// Column c+2 gets campos[c], so razao_social lands in column 2 under "RAZAO SOCIAL". A null value
// leaves its cell empty.
bool CadastroClienteNovo::Exporta(const QString& arquivo) const
{
    try {
        QSqlQuery q = m_db.query(Clientes::sqlRelatorioClientes, {{"i", m_codigoRep}});
        Planilha planilha;
        // An empty path makes a new temporary spreadsheet from the name "Clientes". The file is
        // closed before AbreArquivo opens it.
        planilha.abre(arquivo.isEmpty() ? NovaPlanilhaTemporaria(QStringLiteral("Clientes")) : arquivo);
        const char* titulos[] = {"CODIGO", "RAZAO SOCIAL", "CNPJ", "INSCRICAO ESTADUAL", "CIDADE", "ENDERECO",
                                 "NUMERO", "BAIRRO", "UF", "FONE", "EMAIL NFE"};
        for (int c = 0; c < 11; ++c)
            planilha.texto(1, c + 1, QString::fromLatin1(titulos[c]), true);
        // CNPJ and I.E. go in as text cells, so the digits keep their leading zeros.
        const char* campos[] = {"razao_social", "cnpj", "inscricao_estadual", "CIDADE", "endereco",
                                "numero", "bairro", "UF", "fone", "email_nfe"};
        int linha = 2;
        while (q.next()) {
            planilha.numero(linha, 1, q.value(QStringLiteral("id")).toDouble());
            for (int c = 0; c < 10; ++c) {
                const QVariant v = q.value(QString::fromLatin1(campos[c]));
                if (!v.isNull())
                    planilha.texto(linha, c + 2, v.toString());
            }
            ++linha;
        }
        planilha.ajustaLarguras();
        planilha.fecha();
        AbreArquivo(planilha.arquivo());
        return true;
    } catch (const ErroTexto& e) {  // the database's or the spreadsheet's
        Mensagem(QStringLiteral("Exception message = ") + e.text(), kPrograma, MsgIcon::None);
        return false;
    }
}
