/*
 * Looks up a company by CNPJ through one HTTP service, then looks up its postal code through a
 * second one, then checks the municipality against the local table. ResultadoConsultaCNPJ records
 * how far the run got: the flags, the IBGE code, the company data and an error text. Each field is
 * read through campo, which reports a failed field and keeps going instead of stopping the lookup.
 * The postal code request depends on the company response, because its URL is built from the
 * cleaned CEP.
 */
#include "ConsultaCNPJ.h"

#include "Clientes.h"
#include "Messages.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
// A body that is no JSON object at all: a proxy's page, a cut transfer.
QString respostaInvalida(const QUrl& url, const RespostaHttp& resposta)
{
    return QStringLiteral("O serviço %1 devolveu uma resposta inválida (HTTP %2).").arg(url.host()).arg(resposta.status);
}
}  // namespace

QString ServicoCNPJ::mensagemCampo(const QString& campo, const QString& erro)
{
    return QStringLiteral("Erro Retorno JSon. Campo: ") + campo + u' ' + erro;
}

// A failed read sets campoFalhou, calls the optional antesMensagemCampo hook and then shows the
// message. It returns an empty text, so the remaining fields are still read, and each failed field
// gets its own message.
QString ServicoCNPJ::campo(const QJsonValue& json, const QString& nome, ResultadoConsultaCNPJ& r)
{
    try {
        return LeCampoJSON(json, nome);
    } catch (const ErroCampoJSON& e) {
        r.campoFalhou = true;
        if (antesMensagemCampo)
            antesMensagemCampo();
        Mensagem(mensagemCampo(nome, e.text()), QStringLiteral("Vortan"));
        return {};
    }
}

ResultadoConsultaCNPJ ServicoCNPJ::executa(const QString& cnpj)
{
    ResultadoConsultaCNPJ r;
    try {
        const RespostaHttp empresa = HttpGet(m_config.urlCnpj(cnpj), m_config.timeoutMs);
        // "ERROR" anywhere in the body, in any letter case, ends the run as Interrompida with no
        // error text.
        if (QString::fromUtf8(empresa.corpo).toUpper().contains(QStringLiteral("ERROR"))) {
            r.fim = ResultadoConsultaCNPJ::Fim::Interrompida;
            return r;
        }
        const QJsonDocument doc = QJsonDocument::fromJson(empresa.corpo);
        // One failure of the lookup, not ten missing members.
        if (!doc.isObject()) {
            r.erro = respostaInvalida(m_config.urlCnpj(cnpj), empresa);
            return r;
        }
        const QJsonValue json(doc.object());
        DadosEmpresa& d = r.dados;
        d.nome = campo(json, QStringLiteral("nome"), r);
        d.logradouro = campo(json, QStringLiteral("logradouro"), r);
        d.numero = campo(json, QStringLiteral("numero"), r);
        d.bairro = campo(json, QStringLiteral("bairro"), r);
        d.municipio = campo(json, QStringLiteral("municipio"), r);
        d.uf = campo(json, QStringLiteral("uf"), r);
        d.cep = LimpaCep(campo(json, QStringLiteral("cep"), r));
        d.telefone = LimpaFone(campo(json, QStringLiteral("telefone"), r));
        d.fantasia = campo(json, QStringLiteral("fantasia"), r);
        d.situacao = campo(json, QStringLiteral("situacao"), r);

        const RespostaHttp endereco = HttpGet(m_config.urlCep(d.cep), m_config.timeoutMs);
        // preencher is set once the company data is read. A later failure in the postal code step
        // returns with it still true.
        r.preencher = true;

        QString nomeBanco;
        if (CepDesconhecido(endereco.corpo)) {
            // Unknown postal code: the municipality is looked up by the registry's name
            // and the code already chosen stays.
            nomeBanco = Clientes::NomeMunicipioPorNome(m_db, d.municipio);
        } else {
            const QJsonDocument cep = QJsonDocument::fromJson(endereco.corpo);
            if (!cep.isObject()) {
                r.erro = respostaInvalida(m_config.urlCep(d.cep), endereco);
                return r;
            }
            const QString ibge = campo(QJsonValue(cep.object()), QStringLiteral("ibge"), r);
            bool inteiro = false;
            // The text is trimmed before parsing, so " 123 " gives 123. An empty text, which is
            // what a failed field returns, is not an integer.
            const qint64 codigo = ibge.trimmed().toLongLong(&inteiro);
            if (!inteiro) {
                r.erro = QStringLiteral("'%1' não é um código IBGE válido").arg(ibge);
                return r;
            }
            r.codigoMunicipioLido = true;
            r.codigoMunicipio = codigo;
            nomeBanco = Clientes::NomeMunicipioPorCodigo(m_db, codigo);
        }
        // An empty name from the database differs from any non-empty registry name, so that case
        // is flagged as diverging.
        r.municipioDiverge = nomeBanco.compare(d.municipio, Qt::CaseInsensitive) != 0;
        r.fim = ResultadoConsultaCNPJ::Fim::Concluida;
    } catch (const ErroTexto& e) {  // the services' or the database's
        r.erro = e.text();
    }
    return r;
}
