/*
 * Builds the service addresses from the settings, runs a blocking JSON GET and turns the answers
 * into plain text. ConfigServicos::lidas reads the two base addresses and the time-out. urlCnpj
 * and urlCep then append their path, with the value percent-encoded as a single segment. HttpGet
 * returns status and body for any HTTP answer and throws ErroServico otherwise, and LeCampoJSON
 * reads one member at a time, throwing ErroCampoJSON for one it cannot read. LimpaCep, LimpaFone
 * and CepDesconhecido clean and classify what the answers hold.
 */
#include "ServicosWeb.h"

#include "Rede.h"
#include "Settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
QString semBarraFinal(QString url)
{
    // Every trailing slash is dropped, so a base ending in "//" still joins its path with a single
    // slash.
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

// The value travels as one path segment whatever it holds.
QString segmento(const QString& valor) { return QString::fromLatin1(QUrl::toPercentEncoding(valor)); }
}  // namespace

ConfigServicos ConfigServicos::lidas()
{
    ConfigServicos c;
    c.receitawsUrl = Settings::value(QStringLiteral("services/receitaws_url"), QStringLiteral("https://receitaws.com.br")).toString();
    c.viacepUrl = Settings::value(QStringLiteral("services/viacep_url"), QStringLiteral("https://viacep.com.br")).toString();
    c.timeoutMs = Settings::value(QStringLiteral("services/timeout_ms"), 15000).toInt();
    // A zero or negative setting, or one toInt cannot read (it gives 0), falls back to 15 seconds.
    if (c.timeoutMs <= 0)
        c.timeoutMs = 15000;
    return c;
}

QUrl ConfigServicos::urlCnpj(const QString& cnpj) const
{
    // In StrictMode a malformed base address yields an invalid QUrl instead of a leniently
    // repaired one.
    return QUrl(semBarraFinal(receitawsUrl) + QStringLiteral("/v1/cnpj/") + segmento(cnpj), QUrl::StrictMode);
}

QUrl ConfigServicos::urlCep(const QString& cep) const
{
    return QUrl(semBarraFinal(viacepUrl) + QStringLiteral("/ws/") + segmento(cep) + QStringLiteral("/json/"), QUrl::StrictMode);
}

RespostaHttp HttpGet(const QUrl& url, int timeoutMs)
{
    QNetworkAccessManager rede;
    QNetworkRequest pedido(url);
    pedido.setRawHeader("Accept", "application/json");
    pedido.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Vortan"));
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

    QNetworkReply* resposta = rede.get(pedido);
    // The code treats a true result as a time-out: no body is read and the call throws below.
    const bool expirou = EsperaResposta(resposta, timeoutMs);

    const auto falha = resposta->error();
    const QVariant status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    RespostaHttp r;
    if (!expirou)
        r.corpo = resposta->readAll();
    // Without an HTTP answer the status attribute is invalid and the status reads 0.
    r.status = status.toInt();
    const QString textoErro = resposta->errorString();
    resposta->deleteLater();

    if (expirou)
        throw ErroServico(QStringLiteral("O serviço %1 não respondeu em %2 segundos.")
                              .arg(url.host())
                              .arg(timeoutMs / 1000.0, 0, 'g', 3));
    // Any HTTP error status (4xx, 5xx) is an answer whose body tells the rest; Qt files some
    // of them (400, 418) under protocol errors, so the status decides, not the error class.
    const bool respostaHttp = falha == QNetworkReply::NoError || (status.isValid() && r.status >= 400);
    if (!respostaHttp)
        throw ErroServico(QStringLiteral("Falha ao consultar o serviço %1: %2").arg(url.host(), textoErro));
    return r;
}

QString LeCampoJSON(const QJsonValue& valor, const QString& campo)
{
    if (!valor.isObject())
        throw ErroCampoJSON(QStringLiteral("Retorno não é um objeto JSON"));
    const QJsonObject objeto = valor.toObject();
    const auto membro = objeto.constFind(campo);
    if (membro == objeto.constEnd())
        throw ErroCampoJSON(QStringLiteral("Campo não encontrado no retorno"));
    const QJsonValue v = membro.value();
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Null:
        return {};
    // Undefined is handled like a key that is not present.
    case QJsonValue::Undefined:
        throw ErroCampoJSON(QStringLiteral("Campo não encontrado no retorno"));
    default: {
        // numbers, booleans, objects and arrays as their JSON text, quotes removed
        QString texto = QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
        texto = texto.mid(1, texto.size() - 2);
        texto.remove(u'"');
        return texto;
    }
    }
}

QString LimpaCep(const QString& cep)
{
    QString s = cep;
    s.remove(u'.');
    s.remove(u'-');
    return s;
}

QString LimpaFone(const QString& fone)
{
    QString s = fone;
    // Only these characters go, so "(11) 2222-3333/4444-5555" becomes "1122223333/44445555".
    for (const QChar c : {u'(', u')', u'-', u'\\', u' '})
        s.remove(c);
    return s;
}

bool CepDesconhecido(const QByteArray& corpo)
{
    // The text check catches "erro" as a quoted string in any letter case, written with one blank
    // after the colon. The JSON check below covers other spacing and a real boolean.
    if (QString::fromUtf8(corpo).toUpper().contains(QStringLiteral("\"ERRO\": \"TRUE\"")))
        return true;
    const QJsonDocument doc = QJsonDocument::fromJson(corpo);
    if (!doc.isObject())
        return false;
    const QJsonValue erro = doc.object().value(QStringLiteral("erro"));
    return erro.toBool(false) || erro.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}
