#include "CadastroCliente.h"

#include "Cnpj.h"
#include "Exporta.h"
#include "Messages.h"
#include "Planilha.h"
#include "Relatorio.h"

#include <functional>

namespace {
const QString kAtencao = QStringLiteral("Atenção");
// ShowMessage's caption: the program's title.
const QString kPrograma = QStringLiteral("Vortan");

const QString sqlEstados = QStringLiteral("select * from uf order by sigla");

TVerificacao tamanho(const QString& texto, int minimo, const char* mensagem, const char* controle)
{
    if (texto.isEmpty() || texto.size() >= minimo)
        return {};
    return {QString::fromUtf8(mensagem), QString::fromLatin1(controle)};
}

}  // namespace

TVerificacao TCadastroClienteNovo::TamanhoCep(const QString& cep)
{
    return tamanho(cep, 8, "Cep com formato errado, verifique!", "EdCep");
}

TVerificacao TCadastroClienteNovo::TamanhoFone(const QString& fone)
{
    return tamanho(fone, 10, "Fone precisa estar no formato (99)99999999 com 10 digitos , verifique!", "EdFone");
}

TVerificacao TCadastroClienteNovo::TamanhoCelular(const QString& celular)
{
    return tamanho(celular, 10, "Celular precisa estar no formato (99)99999999 com 10 digitos , verifique!",
                   "EdCelular");
}

TVerificacao TCadastroClienteNovo::TamanhoFax(const QString& fax)
{
    return tamanho(fax, 10, "Fax precisa estar no formato (99)99999999 com 10 digitos , verifique!", "EdFax");
}

TVerificacao TCadastroClienteNovo::CnpjNovo(const QString& cnpj) const
{
    if (cnpj.isEmpty() || Clientes::ContaCnpj(m_db, cnpj) != 1)
        return {};
    return {QStringLiteral("Cliente já cadastrado com este CNPJ, impossível proseguir!"), QStringLiteral("EdCnpj")};
}

TVerificacao TCadastroClienteNovo::CnpjAprovado(const QString& cnpj)
{
    // up to 11 digits it is a person's CPF: no check digits
    if (cnpj.size() <= 11 || ValidaCNPJ(cnpj))
        return {};
    return {QStringLiteral("CNPJ Reprovado"), QStringLiteral("EdCnpj")};
}

TVerificacao TCadastroClienteNovo::CepValido(const TFichaClienteNovo& f)
{
    return f.cep.size() == 8 ? TVerificacao{} : TVerificacao{QStringLiteral("Cep inválido, verifique!"), {}};
}

TVerificacao TCadastroClienteNovo::EstadoSelecionado(const TFichaClienteNovo& f)
{
    if (f.idEstado > 0)
        return {};
    return {QStringLiteral("Estado não foi selecionado, verifique!"), QStringLiteral("DbEstado")};
}

TVerificacao TCadastroClienteNovo::MunicipioCarregado(const TFichaClienteNovo& f)
{
    return f.id_municipio > 0 ? TVerificacao{} : TVerificacao{QStringLiteral("Municipio não foi carregado, verifique!"), {}};
}

TVerificacao TVerificaDigitado::operator()(const TFichaClienteNovo& f) const
{
    if (!(f.*campo).isEmpty())
        return {};
    return {QString::fromUtf8(mensagem), QString::fromLatin1(controle)};
}

namespace VerificaClienteNovo {
const TVerificaDigitado CnpjDigitado{&TFichaClienteNovo::cnpj, "Cnpj não foi digitado, verifique!", "EdCnpj"};
const TVerificaDigitado InscricaoDigitada{&TFichaClienteNovo::inscricao_estadual, "I.E. não foi digitada, verifique!",
                                          "EdIncEst"};
const TVerificaDigitado RazaoSocialDigitada{&TFichaClienteNovo::razao_social,
                                            "Razão Social não foi digitada, verifique!", "EdRazaoSocial"};
const TVerificaDigitado FantasiaDigitada{&TFichaClienteNovo::nome_fantasia,
                                         "Nome Fantasia não foi digitado, verifique!", "EdFantasia"};
const TVerificaDigitado EnderecoDigitado{&TFichaClienteNovo::endereco, "Endereço não foi digitado, verifique!",
                                         "EdEndereco"};
const TVerificaDigitado NumeroDigitado{&TFichaClienteNovo::numero, "Número não foi digitado, verifique!", "EdNumero"};
const TVerificaDigitado BairroDigitado{&TFichaClienteNovo::bairro, "Bairro não foi digitado, verifique!", "EdBairro"};
// the municipality is chosen through the state
const TVerificaDigitado MunicipioSelecionado{&TFichaClienteNovo::municipio, "Municipio não foi seleciona, verifique!",
                                             "DbEstado"};
const TVerificaDigitado FoneDigitado{&TFichaClienteNovo::fone, "Fone não foi digitado, verifique!", "EdFone"};
const TVerificaDigitado ContatoDigitado{&TFichaClienteNovo::contato, "Contato não foi digitado, verifique!",
                                        "EdContato"};
const TVerificaDigitado EmailDigitado{&TFichaClienteNovo::email, "E-Mail não foi digitado, verifique!", "EdEmail"};
const TVerificaDigitado EmailNFeDigitado{&TFichaClienteNovo::email_nfe, "E-Mail NF-e não foi digitado, verifique!",
                                         "EdEmailNFe"};
}  // namespace VerificaClienteNovo

TVerificacao TCadastroClienteNovo::VerificaGravacao(const TFichaClienteNovo& f)
{
    using namespace VerificaClienteNovo;
    const std::function<TVerificacao(const TFichaClienteNovo&)> ordem[] = {
        CepValido,      CnpjDigitado,         InscricaoDigitada, RazaoSocialDigitada, FantasiaDigitada,
        EnderecoDigitado, NumeroDigitado,     BairroDigitado,    EstadoSelecionado,   MunicipioSelecionado,
        FoneDigitado,   ContatoDigitado,      EmailDigitado,     EmailNFeDigitado,    MunicipioCarregado,
    };
    for (const auto& verifica : ordem)
        if (TVerificacao v = verifica(f); !v.ok())
            return v;
    return {};
}

QList<QPair<int, QString>> TCadastroClienteNovo::Estados() const
{
    QList<QPair<int, QString>> estados;
    QSqlQuery q = m_db.query(sqlEstados);
    while (q.next())
        estados.append({q.value(QStringLiteral("id")).toInt(), q.value(QStringLiteral("sigla")).toString()});
    return estados;
}

bool TCadastroClienteNovo::Grava(TFichaClienteNovo f) const
{
    if (!m_db.isOpen())
        return false;
    f.codigo_representante = m_codigoRep;
    try {
        Clientes::GravaCliente(m_db, f);
        return true;
    } catch (const DbError& e) {
        if (e.nativeCode() == Clientes::kChaveDuplicada)
            Mensagem(QStringLiteral("Cliente já cadastrado com este cnpj, impossível fazer novo cadastro!"), kAtencao,
                     MsgIcon::Error);
        else
            Mensagem(QStringLiteral("Exception message = ") + e.text(), kPrograma);
        return false;
    }
}

bool TCadastroClienteNovo::Exclui(qint64 id) const
{
    try {
        Clientes::ExcluiCliente(m_db, id);
        return true;
    } catch (const DbError& e) {
        Mensagem(QStringLiteral("Erro função ExcluiCliente: ") + e.text());
        return false;
    }
}

void TCadastroClienteNovo::CarregaRelatorio(TRelatorioImpresso& relatorio) const
{
    QSqlQuery q = m_db.query(Clientes::sqlRelatorioClientes, {{"i", m_codigoRep}});
    relatorio.limpaDados();
    relatorio.carrega(q);
}

bool TCadastroClienteNovo::Exporta(const QString& arquivo) const
{
    try {
        QSqlQuery q = m_db.query(Clientes::sqlRelatorioClientes, {{"i", m_codigoRep}});
        TPlanilha planilha;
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
